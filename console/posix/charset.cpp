// How standard output shows on a terminal: as held where the terminal's
// set is CP949, or converted to its set through iconv, with fillers where
// it draws a box character narrower than a CP949 console does.
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <wchar.h>

#include "console/display.h"
#include "console/posix/native.h"
#include "console/posix/platform.h"
#include "encoding/cp949.h"

// A terminal whose character set is not CP949 gets each text converted:
// from CP949 to wide characters, then through iconv to the terminal's set.
// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
static iconv_t to_terminal = (iconv_t)-1;

// The columns the terminal gives a box character, when it has said so.
static int box_columns;

static bool is_box(std::uint32_t c)
{
	return c >= 0x2500 && c <= 0x257F;
}

static int terminal_char_columns(std::uint32_t c)
{
	if (box_columns != 0 && is_box(c))
		return box_columns;
	int w = wcwidth((wchar_t)c);
	return w >= 0 ? w : display_char_columns(c);
}

// Puts c in the terminal's set into out; its length, 0 where the set has
// no such character.
static std::size_t convert(std::uint32_t c, char *out, std::size_t room)
{
	if (c < 0x80) {
		out[0] = (char)c;
		return 1;
	}
	wchar_t wc = (wchar_t)c;
	char *ip = (char *)&wc, *op = out;
	std::size_t il = sizeof wc, ol = room;
	iconv(to_terminal, nullptr, nullptr, &op, &ol);
	if (iconv(to_terminal, &ip, &il, &op, &ol) != (std::size_t)-1 &&
	    iconv(to_terminal, nullptr, nullptr, &op, &ol) != (std::size_t)-1)
		return room - ol;
	return 0;
}

// Appends c in the terminal's set to out, or as many '?' as it has columns.
static std::size_t encode(std::uint32_t c, char *out, std::size_t room)
{
	if (std::size_t len = convert(c, out, room))
		return len;
	int w = terminal_char_columns(c) > 1 ? 2 : 1;
	std::memset(out, '?', (std::size_t)w);
	return (std::size_t)w;
}

static long write_converted(stream *s, const unsigned char *buf, std::size_t len)
{
	// Whole characters only: a stream hands over at most its buffer.
	static std::uint32_t codes[STREAM_BUF];
	static char out[STREAM_BUF * 8];
	std::size_t n = display_decode_filled(buf, len, codes, cp949_pair, terminal_char_columns);
	std::size_t o = 0;
	for (std::size_t i = 0; i < n; i++)
		o += encode(codes[i], out + o, sizeof out - o);
	return fd_write_all(fd_of(s), out, o) ? (long)len : -1;
}

static bool is_korean_set(const char *set)
{
	static const char *const sets[] = {"CP949", "UHC", "EUC-KR", "EUCKR", "MSCP949"};
	for (const char *k : sets)
		if (strcasecmp(set, k) == 0)
			return true;
	return false;
}

bool charset_open(bool *korean, const char **set_name)
{
	// Where it fails the C locale stays, and is taken to be UTF-8 below.
	(void)setlocale(LC_CTYPE, "");
	const char *set = nl_langinfo(CODESET);
	*korean = is_korean_set(set);
	// A terminal under the C locale is taken to be UTF-8.
	if (strcmp(set, "ANSI_X3.4-1968") == 0 || strcmp(set, "ASCII") == 0)
		set = "UTF-8";
	*set_name = set;
	// A Korean terminal gets CP949 either way, with fillers or without.
	to_terminal = iconv_open(*korean ? "CP949" : set, "WCHAR_T");
	// NOLINTNEXTLINE(performance-no-int-to-ptr): as above
	return to_terminal != (iconv_t)-1;
}

std::size_t charset_box_glyph(char *glyph, std::size_t room)
{
	return convert(RULE_CHAR, glyph, room);
}

write_hook charset_writer(bool korean, int columns)
{
	box_columns = columns;
	if (korean)
		return box_columns == 1 ? write_converted : write_fd;
	return write_converted;
}
