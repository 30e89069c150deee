// Stands in for the examinee's console session in tests of the Windows
// program: runs a program on this console, sends Ctrl+C to the console once
// a file named "send-ctrl-c" appears in the current directory, and writes
// the program's whole exit code, in hex, to a file.
// Usage: console_parent STATUS_FILE PROGRAM
#include <cstdio>

#include <windows.h>

// This process outlives the events it passes on.
static BOOL WINAPI keep_going(DWORD)
{
	return TRUE;
}

int main(int argc, char **argv)
{
	if (argc != 3)
		return 2;
	SetConsoleCtrlHandler(keep_going, TRUE);
	static char line[MAX_PATH + 3];
	std::snprintf(line, sizeof line, "\"%s\"", argv[2]);
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
		return 2;
	bool sent = false;
	while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT)
		if (!sent && GetFileAttributesA("send-ctrl-c") != INVALID_FILE_ATTRIBUTES)
			sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
	DWORD code = 0;
	GetExitCodeProcess(pi.hProcess, &code);
	FILE *f = std::fopen(argv[1], "w");
	if (f == nullptr)
		return 2;
	std::fprintf(f, "%#lx\n", (unsigned long)code);
	std::fclose(f);
	return 0;
}
