// The window: a console window of the program's own closes as the program
// ends, so an end with a message waits there for Enter.
#include <cstring>

#include "console/backend.h"
#include "console/win32/native.h"

// Started from Explorer, a shortcut or the Run box, the program is the only
// one on a console whose window it brought; cmd.exe, PowerShell and
// Windows Terminal stay on theirs, and Wine's console on a Unix terminal
// has no visible window.
bool sys_window_closes(stream *in, stream *out)
{
	DWORD ids[2];
	HWND window = GetConsoleWindow();
	if ((in->flags & ST_CONSOLE) == 0 || (out->flags & ST_SCREEN) == 0 || window == nullptr ||
	    GetConsoleProcessList(ids, 2) != 1)
		return false;
	// From user32, which the program needs only here.
	HMODULE user32 = LoadLibraryA("user32.dll");
	auto visible = (BOOL(WINAPI *)(HWND))(
	    user32 != nullptr ? (void *)GetProcAddress(user32, "IsWindowVisible") : nullptr);
	return visible != nullptr && visible(window);
}

void sys_wait_for_enter(stream *in)
{
	FlushConsoleInputBuffer(handle_of(in));
	// The console hands a line over at Enter.
	static char line[256];
	DWORD n;
	while (ReadFile(handle_of(in), line, sizeof line, &n, nullptr) && n > 0 &&
	    std::memchr(line, '\n', n) == nullptr)
		;
}
