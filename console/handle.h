// Handles as the Windows backend uses them: a stream's handle, whether a
// handle is a console, and the code page of every text the program holds.
#ifndef CONSOLE_HANDLE_H
#define CONSOLE_HANDLE_H

#include <windows.h>

#include "stream.h"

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

#endif
