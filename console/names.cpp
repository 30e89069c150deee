// Files' names as the program shows them: decoded as the system hands them
// over, then written in CP949 for its texts, in UTF-8 for data, or in the
// instructor's texts' set; and how wide such a text is.
#include "console/names.h"
#include "console/backend.h"
#include "console/catalogue.h"
#include "console/display.h"
#include "encoding/cp949.h"
#include "encoding/utf8.h"

// Long enough for any path the system opens; a longer one is cut.
static std::uint32_t codes[4096];

// A character CP949 lacks is shown as '?'.
static std::size_t cp949_of(std::uint32_t c, unsigned char out[4])
{
	std::size_t stop;
	std::size_t n = cp949_encode(&c, 1, out, &stop);
	if (stop == 0) {
		out[0] = '?';
		n = 1;
	}
	return n;
}

static std::size_t utf8_of(std::uint32_t c, unsigned char out[4])
{
	return utf8_put(c, out);
}

static std::size_t write_name(const char *name, char *out, std::size_t room,
    std::size_t (*encode)(std::uint32_t, unsigned char[4]))
{
	std::size_t count = sys_name_decode(name, codes, sizeof codes / sizeof codes[0]);
	std::size_t len = 0;
	for (std::size_t i = 0; i < count; i++) {
		unsigned char bytes[4];
		std::size_t n = encode(codes[i], bytes);
		if (len + n >= room)
			break;
		for (std::size_t b = 0; b < n; b++)
			out[len++] = (char)bytes[b];
	}
	if (room > 0)
		out[len] = '\0';
	return len;
}

std::size_t con_name_utf8(const char *name, char *out, std::size_t room)
{
	return write_name(name, out, room, utf8_of);
}

std::size_t con_name_report(const char *name, char *out, std::size_t room)
{
	return write_name(name, out, room, sys_report_utf8 ? utf8_of : cp949_of);
}

std::size_t con_report_columns(const char *text)
{
	std::size_t count = sys_name_decode(text, codes, sizeof codes / sizeof codes[0]);
	std::size_t columns = 0;
	for (std::size_t i = 0; i < count; i++)
		columns += (std::size_t)display_char_columns(codes[i]);
	return columns;
}

std::size_t con_report_from_cp949(const char *s, std::size_t len, char *out, std::size_t room)
{
	// A quote of a line: never longer than the room for its characters.
	if (len > sizeof codes / sizeof codes[0])
		len = sizeof codes / sizeof codes[0];
	std::size_t done = 0, o = 0;
	while (done < len) {
		std::size_t stop;
		std::size_t n =
		    cp949_decode((const unsigned char *)s + done, len - done, codes, &stop);
		for (std::size_t i = 0; i < n; i++) {
			unsigned char bytes[4];
			std::size_t k =
			    sys_report_utf8 ? utf8_of(codes[i], bytes) : cp949_of(codes[i], bytes);
			if (o + k >= room)
				return o;
			for (std::size_t b = 0; b < k; b++)
				out[o++] = (char)bytes[b];
		}
		// A byte that starts no character.
		done += stop;
		if (done < len) {
			if (o + 1 >= room)
				return o;
			out[o++] = '?';
			done++;
		}
	}
	return o;
}
