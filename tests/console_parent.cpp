// Stands in for the examinee's console session in tests of the Windows
// program, and writes the program's whole exit code, in hex, to a file.
// Usage: console_parent STATUS_FILE PROGRAM
//   runs the program on this console and sends Ctrl+C to the console once
//   a file named "send-ctrl-c" appears in the current directory;
// console_parent --new-console STATUS_FILE PROGRAM
//   runs it on a console window of its own, as Explorer or a shortcut
//   does, for the test to type into;
// console_parent --shared STATUS_FILE PROGRAM
//   runs it on a new console window that this process stays on too, as
//   cmd.exe shares its window with the program it runs;
// console_parent --fed STATUS_FILE PROGRAM TEXT
//   runs it alone on a new console window, its input a pipe that holds
//   TEXT, each '|' a line end, and stays open until it ends, as from a
//   launcher that feeds it answers;
// console_parent --errors STATUS_FILE PROGRAM FILE
//   runs it alone on a new console window, its standard error to FILE.
// Each new window is titled with the program's name.
#include <cstdio>
#include <cstring>

#include <windows.h>

// This process outlives the events it passes on.
static BOOL WINAPI keep_going(DWORD)
{
	return TRUE;
}

static HANDLE open_console(const char *name, SECURITY_ATTRIBUTES *sa)
{
	return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
	    sa, OPEN_EXISTING, 0, nullptr);
}

// Input that a launcher feeds: a pipe whose read end the program gets.
static bool feed(const char *text, SECURITY_ATTRIBUTES *sa, HANDLE *read, HANDLE *write)
{
	if (!CreatePipe(read, write, sa, 0))
		return false;
	SetHandleInformation(*write, HANDLE_FLAG_INHERIT, 0);
	for (const char *p = text; *p != '\0'; p++) {
		const char *bytes = *p == '|' ? "\r\n" : p;
		DWORD n;
		if (!WriteFile(*write, bytes, *p == '|' ? 2 : 1, &n, nullptr))
			return false;
	}
	return true;
}

int main(int argc, char **argv)
{
	const char *mode = argc > 1 && argv[1][0] == '-' ? argv[1] : "";
	bool own = std::strcmp(mode, "--new-console") == 0;
	bool shared = std::strcmp(mode, "--shared") == 0;
	bool fed = std::strcmp(mode, "--fed") == 0, errors = std::strcmp(mode, "--errors") == 0;
	int args = *mode == '\0' ? 3 : fed || errors ? 5 : 4;
	if (argc != args || (*mode != '\0' && !own && !shared && !fed && !errors))
		return 2;
	const char *status = argv[*mode == '\0' ? 1 : 2], *program = argv[*mode == '\0' ? 2 : 3];
	SetConsoleCtrlHandler(keep_going, TRUE);
	static char line[MAX_PATH + 3];
	std::snprintf(line, sizeof line, "\"%s\"", program);
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
	HANDLE feeding = nullptr;
	bool window = shared || fed || errors;
	if (window) {
		// The window is this process's, and the program's by inheritance.
		FreeConsole();
		if (!AllocConsole())
			return 2;
		SetConsoleTitleA(program);
		si.dwFlags = STARTF_USESTDHANDLES;
		if (fed ? !feed(argv[4], &sa, &si.hStdInput, &feeding)
		        : (si.hStdInput = open_console("CONIN$", &sa)) == INVALID_HANDLE_VALUE)
			return 2;
		si.hStdOutput = si.hStdError = open_console("CONOUT$", &sa);
		if (errors)
			si.hStdError = CreateFileA(argv[4], GENERIC_WRITE, FILE_SHARE_READ, &sa,
			    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	}
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(nullptr, line, nullptr, nullptr, window, own ? CREATE_NEW_CONSOLE : 0,
	        nullptr, nullptr, &si, &pi))
		return 2;
	// Leaves the program alone on the window, as Explorer does.
	if (fed || errors)
		FreeConsole();
	bool sent = false;
	while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT)
		if (*mode == '\0' && !sent &&
		    GetFileAttributesA("send-ctrl-c") != INVALID_FILE_ATTRIBUTES)
			sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
	if (feeding != nullptr)
		CloseHandle(feeding);
	DWORD code = 0;
	GetExitCodeProcess(pi.hProcess, &code);
	FILE *f = std::fopen(status, "w");
	if (f == nullptr)
		return 2;
	std::fprintf(f, "%#lx\n", (unsigned long)code);
	std::fclose(f);
	return 0;
}
