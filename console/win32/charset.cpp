// The console's text and code page: a console on code page 949 shows the
// texts as held; one on any other is written in UTF-16, so that it shows
// the Korean and the box whatever its code page, and the code page stays.
#include "console/display.h"
#include "console/win32/native.h"
#include "console/win32/platform.h"
#include "encoding/cp949.h"

bool console_shows_cp949()
{
	return GetConsoleOutputCP() == CP949;
}

long write_console_wide(stream *s, const unsigned char *buf, std::size_t len)
{
	static std::uint32_t codes[STREAM_BUF];
	static WCHAR wide[STREAM_BUF];
	std::size_t n = display_decode_filled(buf, len, codes, cp949_pair, display_char_columns);
	for (std::size_t i = 0; i < n; i++)
		wide[i] = (WCHAR)codes[i];
	for (std::size_t at = 0; at < n;) {
		DWORD done = 0;
		if (!WriteConsoleW(handle_of(s), wide + at, (DWORD)(n - at), &done, nullptr) ||
		    done == 0)
			return -1;
		at += done;
	}
	return (long)len;
}
