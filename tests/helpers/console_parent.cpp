// Stands in for the examinee's console session in tests of the Windows
// program, and writes the program's whole exit code, in hex, to a file.
// Usage: console_parent STATUS_FILE PROGRAM
//   runs the program on this console and sends Ctrl+C to the console once
//   a file named "send-ctrl-c" appears in the current directory;
// console_parent --new-console STATUS_FILE PROGRAM
//   runs it on a console window of its own, as Explorer or a shortcut
//   does, for the test to type into; once a file named "read-screen"
//   appears, writes the window's text to "screen.txt", row by row in UTF-8;
// console_parent --shared STATUS_FILE PROGRAM
//   runs it on a new console window that this process stays on too, as
//   cmd.exe shares its window with the program it runs;
// console_parent --fed STATUS_FILE PROGRAM TEXT
//   runs it alone on a new console window, its input a pipe that holds
//   TEXT, each '|' a line end, and stays open until it ends, as from a
//   launcher that feeds it answers;
// console_parent --errors STATUS_FILE PROGRAM FILE
//   runs it alone on a new console window, its standard error to FILE;
// console_parent --output STATUS_FILE PROGRAM FILE
//   runs it alone on a new console window, its standard output to FILE,
//   as a launcher that captures the output does.
// Without a mode, it sends Ctrl+Break instead once "send-ctrl-break"
// appears, on a thread it starts in the program, as the console does.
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

// A console delivers its events on a thread that it starts in each process
// at CtrlRoutine; Wine sends no Ctrl+Break from a program, so this does.
static bool send_ctrl_break(HANDLE process)
{
	auto routine =
	    (LPTHREAD_START_ROUTINE)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
	        "CtrlRoutine");
	HANDLE t = routine != nullptr
	    ? CreateRemoteThread(process, nullptr, 0, routine, (void *)CTRL_BREAK_EVENT, 0, nullptr)
	    : nullptr;
	if (t != nullptr)
		CloseHandle(t);
	return t != nullptr;
}

// What the program's console window shows, from its first row to the
// cursor's, each row without the blanks after it: read from its buffer,
// attached to it for the while.
static void read_screen(DWORD pid)
{
	FreeConsole();
	FILE *f = std::fopen("screen.txt.new", "wb");
	if (f == nullptr)
		return;
	HANDLE out = INVALID_HANDLE_VALUE;
	CONSOLE_SCREEN_BUFFER_INFO info;
	if (AttachConsole(pid) &&
	    (out = open_console("CONOUT$", nullptr)) != INVALID_HANDLE_VALUE &&
	    GetConsoleScreenBufferInfo(out, &info)) {
		for (SHORT y = 0; y <= info.dwCursorPosition.Y; y++) {
			static WCHAR row[1024];
			static char text[4096];
			DWORD n = 0;
			DWORD width = info.dwSize.X < 1024 ? (DWORD)info.dwSize.X : 1024;
			if (!ReadConsoleOutputCharacterW(out, row, width, COORD{0, y}, &n))
				break;
			while (n > 0 && row[n - 1] == L' ')
				n--;
			int m = WideCharToMultiByte(CP_UTF8, 0, row, (int)n, text, sizeof text,
			    nullptr, nullptr);
			std::fwrite(text, 1, m > 0 ? (std::size_t)m : 0, f);
			std::fputc('\n', f);
		}
	}
	if (out != INVALID_HANDLE_VALUE)
		CloseHandle(out);
	FreeConsole();
	std::fclose(f);
	MoveFileA("screen.txt.new", "screen.txt");
}

int main(int argc, char **argv)
{
	const char *mode = argc > 1 && argv[1][0] == '-' ? argv[1] : "";
	bool own = std::strcmp(mode, "--new-console") == 0;
	bool shared = std::strcmp(mode, "--shared") == 0;
	bool fed = std::strcmp(mode, "--fed") == 0, errors = std::strcmp(mode, "--errors") == 0;
	bool output = std::strcmp(mode, "--output") == 0;
	int args = *mode == '\0' ? 3 : fed || errors || output ? 5 : 4;
	if (argc != args || (*mode != '\0' && !own && !shared && !fed && !errors && !output))
		return 2;
	const char *status = argv[*mode == '\0' ? 1 : 2], *program = argv[*mode == '\0' ? 2 : 3];
	SetConsoleCtrlHandler(keep_going, TRUE);
	static char line[MAX_PATH + 3];
	std::snprintf(line, sizeof line, "\"%s\"", program);
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
	HANDLE feeding = nullptr;
	bool window = shared || fed || errors || output;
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
		if (errors || output)
			*(errors ? &si.hStdError : &si.hStdOutput) =
			    CreateFileA(argv[4], GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
			        FILE_ATTRIBUTE_NORMAL, nullptr);
	}
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(nullptr, line, nullptr, nullptr, window, own ? CREATE_NEW_CONSOLE : 0,
	        nullptr, nullptr, &si, &pi))
		return 2;
	// Leaves the program alone on the window, as Explorer does.
	if (fed || errors || output)
		FreeConsole();
	bool sent = false;
	bool read = false;
	while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
		if (own && !read && GetFileAttributesA("read-screen") != INVALID_FILE_ATTRIBUTES) {
			read_screen(pi.dwProcessId);
			read = true;
		}
		if (*mode != '\0' || sent)
			continue;
		if (GetFileAttributesA("send-ctrl-c") != INVALID_FILE_ATTRIBUTES)
			sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
		else if (GetFileAttributesA("send-ctrl-break") != INVALID_FILE_ATTRIBUTES)
			sent = send_ctrl_break(pi.hProcess);
	}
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
