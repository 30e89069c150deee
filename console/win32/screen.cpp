// The console's screen: how wide it is, and clearing it by the command
// interpreter, as "cls".
#include <cstdio>
#include <cstring>

#include "console/backend.h"
#include "console/win32/native.h"

enum start_result { STARTED, NOT_THERE, FAILED };

// Runs "interpreter /c cls" on the program's console, current directory
// and environment, and waits for it.
static start_result run_cls(const char *interpreter)
{
	static char line[MAX_PATH * 2 + 16];
	if (std::snprintf(line, sizeof line, "%s /c cls", interpreter) >= (int)sizeof line)
		return NOT_THERE;
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	si.dwFlags = STARTF_USESTDHANDLES;
	si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
	si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
	si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(interpreter, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
	        &pi)) {
		DWORD e = GetLastError();
		return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ||
		        e == ERROR_ACCESS_DENIED
		    ? NOT_THERE
		    : FAILED;
	}
	WaitForSingleObject(pi.hProcess, INFINITE);
	CloseHandle(pi.hThread);
	CloseHandle(pi.hProcess);
	return STARTED;
}

int sys_screen_width(stream *out)
{
	CONSOLE_SCREEN_BUFFER_INFO info;
	if ((out->flags & ST_SCREEN) == 0 || !GetConsoleScreenBufferInfo(handle_of(out), &info) ||
	    info.dwSize.X < 2)
		return 0;
	// A console moves to the next line as soon as its last column is
	// written, so a line that filled it would leave an empty one after it.
	return info.dwSize.X - 1;
}

void sys_clear(stream *)
{
	static char comspec[MAX_PATH], found[MAX_PATH], path[32768];
	DWORD n = GetEnvironmentVariableA("COMSPEC", comspec, sizeof comspec);
	if (n > 0 && n < sizeof comspec && run_cls(comspec) != NOT_THERE)
		return;
	// The fallback never looks in the current directory, where anyone
	// who can leave an Exam.txt could leave a cmd.exe.
	UINT m = GetSystemDirectoryA(found, sizeof found);
	if (m > 0 && m + sizeof "\\cmd.exe" <= sizeof found) {
		std::memcpy(found + m, "\\cmd.exe", sizeof "\\cmd.exe");
		if (run_cls(found) != NOT_THERE)
			return;
	}
	n = GetEnvironmentVariableA("PATH", path, sizeof path);
	if (n > 0 && n < sizeof path &&
	    SearchPathA(path, "cmd.exe", nullptr, sizeof found, found, nullptr) > 0)
		run_cls(found);
}
