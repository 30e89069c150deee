// Handles as the Windows backend uses them: a stream's handle, whether a
// handle is a console, the code page of every text the program holds, and
// the system's words for an error.
#ifndef CONSOLE_WIN32_NATIVE_H
#define CONSOLE_WIN32_NATIVE_H

#include <cstdio>

#include <windows.h>

#include "console/stream.h"

// The code page of every text the program holds.
constexpr UINT CP949 = 949;

inline HANDLE handle_of(const stream *s)
{
	// NOLINTNEXTLINE(performance-no-int-to-ptr): the stream keeps it as an integer
	return (HANDLE)s->handle;
}

inline bool is_console(HANDLE h)
{
	DWORD mode;
	return GetConsoleMode(h, &mode) != 0;
}

// The system's words for an error, in CP949 like every other text.
inline const char *system_reason(DWORD code)
{
	static WCHAR wide[512];
	static char text[1024];
	DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	    nullptr, code, 0, wide, sizeof wide / sizeof wide[0], nullptr);
	while (n > 0 &&
	    (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' ' ||
	        wide[n - 1] == L'.'))
		n--;
	int m = n > 0
	    ? WideCharToMultiByte(CP949, 0, wide, (int)n, text, sizeof text - 1, nullptr, nullptr)
	    : 0;
	if (m <= 0)
		(void)std::snprintf(text, sizeof text, "error %lu", (unsigned long)code);
	else
		text[m] = '\0';
	return text;
}

#endif
