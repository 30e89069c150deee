// Between Unicode and CP949, through iconv: opened at the first use, apart
// from the terminal's conversion, so that it serves before the console is
// set up, and in a test or a fuzzer without it.
#include <iconv.h>

#include "console/backend.h"

// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
static const iconv_t none = (iconv_t)-1;

static iconv_t opened(iconv_t *cd, const char *to, const char *from)
{
	if (*cd == none)
		*cd = iconv_open(to, from);
	return *cd;
}

static std::size_t convert(iconv_t cd, char *in, std::size_t il, char *out, std::size_t room)
{
	char *op = out;
	std::size_t ol = room;
	if (cd == none)
		return 0;
	iconv(cd, nullptr, nullptr, nullptr, nullptr);
	if (iconv(cd, &in, &il, &op, &ol) == (std::size_t)-1 || il != 0)
		return 0;
	return room - ol;
}

std::uint32_t sys_cp949_decode(unsigned char lead, unsigned char trail)
{
	static iconv_t cd = none;
	char in[2] = {(char)lead, (char)trail};
	std::uint32_t c = 0;
	if (convert(opened(&cd, "UTF-32LE", "CP949"), in, sizeof in, (char *)&c, sizeof c) !=
	    sizeof c)
		return 0;
	const auto *b = (const unsigned char *)&c;
	return (std::uint32_t)b[0] | (std::uint32_t)b[1] << 8 | (std::uint32_t)b[2] << 16 |
	    (std::uint32_t)b[3] << 24;
}

std::size_t sys_cp949_encode(std::uint32_t c, unsigned char out[2])
{
	static iconv_t cd = none;
	unsigned char in[4] = {(unsigned char)c, (unsigned char)(c >> 8), (unsigned char)(c >> 16),
	    (unsigned char)(c >> 24)};
	char got[8];
	std::size_t n =
	    convert(opened(&cd, "CP949", "UTF-32LE"), (char *)in, sizeof in, got, sizeof got);
	if (n == 0 || n > 2)
		return 0;
	out[0] = (unsigned char)got[0];
	out[1] = n == 2 ? (unsigned char)got[1] : 0;
	return n;
}
