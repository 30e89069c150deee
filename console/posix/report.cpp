// The instructor's texts on POSIX: held in UTF-8, written in the locale's
// set with LF line ends, to a terminal or a pipe alike, so that sort, grep
// and less read them; a character the set lacks becomes '?'.
#include <cstring>

#include <iconv.h>
#include <langinfo.h>

#include "console/posix/native.h"
#include "console/posix/platform.h"

const bool sys_report_utf8 = true;

// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
static iconv_t to_locale = (iconv_t)-1;
// A character that a write cut, kept for the next.
static char cut[4];
static std::size_t cut_len;

static std::size_t sequence_length(unsigned char lead)
{
	return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

static long write_converted(stream *s, const unsigned char *buf, std::size_t len)
{
	static char in[STREAM_BUF + sizeof cut], out[STREAM_BUF * 4 + 16];
	std::memcpy(in, cut, cut_len);
	std::memcpy(in + cut_len, buf, len);
	char *ip = in, *op = out;
	std::size_t il = cut_len + len, ol = sizeof out;
	cut_len = 0;
	while (il > 0 && iconv(to_locale, &ip, &il, &op, &ol) == (std::size_t)-1) {
		std::size_t n = sequence_length((unsigned char)*ip);
		if (errno == EINVAL && il < n) {
			std::memcpy(cut, ip, il);
			cut_len = il;
			break;
		}
		if (ol == 0)
			break;
		*op++ = '?';
		ol--;
		n = n < il ? n : il;
		ip += n;
		il -= n;
	}
	(void)iconv(to_locale, nullptr, nullptr, &op, &ol);
	return fd_write_all(fd_of(s), out, sizeof out - ol) ? (long)len : -1;
}

static bool is_utf8_or_ascii(const char *set)
{
	return std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "ANSI_X3.4-1968") == 0 ||
	    std::strcmp(set, "ASCII") == 0;
}

write_hook report_writer()
{
	const char *set = nl_langinfo(CODESET);
	if (is_utf8_or_ascii(set))
		return write_fd;
	// NOLINTNEXTLINE(performance-no-int-to-ptr): as above
	if (to_locale == (iconv_t)-1)
		to_locale = iconv_open(set, "UTF-8");
	// NOLINTNEXTLINE(performance-no-int-to-ptr): as above
	return to_locale != (iconv_t)-1 ? write_converted : write_fd;
}

void sys_report_out(stream *out)
{
	out->write = report_writer();
	out->flags |= ST_RAW;
}
