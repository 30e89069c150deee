// Stands in for the command interpreter in tests of the Windows program:
// appends its command line to "interpreter.log" in the current directory.
#include <cstring>

#include <windows.h>

int main()
{
	HANDLE h =
	    CreateFileA("interpreter.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
	        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE)
		return 1;
	const char *line = GetCommandLineA();
	DWORD n;
	WriteFile(h, line, (DWORD)std::strlen(line), &n, nullptr);
	WriteFile(h, "\r\n", 2, &n, nullptr);
	CloseHandle(h);
	return 0;
}
