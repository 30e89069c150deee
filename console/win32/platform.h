// What the files of the Windows backend offer the wiring of the standard
// streams in start.cpp: the console's text and code page, and the ends of
// a run. None of them calls back into start.cpp.
#ifndef CONSOLE_WIN32_PLATFORM_H
#define CONSOLE_WIN32_PLATFORM_H

#include <cstddef>

#include <windows.h>

#include "console/backend.h"

// The console's text and code page (charset.cpp): whether the
// console shows the texts as held, and the writer that shows them on one
// that does not, in UTF-16.
bool console_shows_cp949();
long write_console_wide(stream *s, const unsigned char *buf, std::size_t len);

// The catalogue (catalogue.cpp), opened at the start.
void catalogue_open();

// The ends of a run (ends.cpp): the console's events, which save the
// answers before the process ends by them; true once one has begun, after
// waiting up to ms for it.
void catch_ends(save_hook save);
bool end_begun(DWORD ms);

#endif
