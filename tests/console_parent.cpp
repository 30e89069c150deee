// Stands in for the examinee's console session in tests of the Windows
// program, and writes the program's whole exit code, in hex, to a file.
// Usage: console_parent STATUS_FILE PROGRAM
//   runs the program on this console and sends Ctrl+C to the console once
//   a file named "send-ctrl-c" appears in the current directory;
// console_parent --new-console STATUS_FILE PROGRAM
//   runs it on a console window of its own, as Explorer or a shortcut
//   does, for the test to type into.
#include <cstdio>
#include <cstring>

#include <windows.h>

// This process outlives the events it passes on.
static BOOL WINAPI keep_going(DWORD)
{
	return TRUE;
}

int main(int argc, char **argv)
{
	bool own = argc == 4 && std::strcmp(argv[1], "--new-console") == 0;
	if (!own && argc != 3)
		return 2;
	const char *status = argv[own ? 2 : 1], *program = argv[own ? 3 : 2];
	SetConsoleCtrlHandler(keep_going, TRUE);
	static char line[MAX_PATH + 3];
	std::snprintf(line, sizeof line, "\"%s\"", program);
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, own ? CREATE_NEW_CONSOLE : 0,
	        nullptr, nullptr, &si, &pi))
		return 2;
	bool sent = false;
	while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT)
		if (!own && !sent && GetFileAttributesA("send-ctrl-c") != INVALID_FILE_ATTRIBUTES)
			sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
	DWORD code = 0;
	GetExitCodeProcess(pi.hProcess, &code);
	FILE *f = std::fopen(status, "w");
	if (f == nullptr)
		return 2;
	std::fprintf(f, "%#lx\n", (unsigned long)code);
	std::fclose(f);
	return 0;
}
