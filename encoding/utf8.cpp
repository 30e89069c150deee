#include "encoding/utf8.h"

std::size_t utf8_char(const unsigned char *p, std::size_t left, std::uint32_t *c)
{
	if (left == 0)
		return 0;
	std::uint32_t v = p[0];
	if (v < 0x80) {
		*c = v;
		return 1;
	}
	// The length the lead gives, its bits, and the least character of that
	// length, below which the form is overlong.
	std::size_t n = 0;
	std::uint32_t least = 0;
	if (v >= 0xC2 && v <= 0xDF) {
		n = 2, v &= 0x1F, least = 0x80;
	} else if (v >= 0xE0 && v <= 0xEF) {
		n = 3, v &= 0x0F, least = 0x800;
	} else if (v >= 0xF0 && v <= 0xF4) {
		n = 4, v &= 0x07, least = 0x10000;
	}
	if (n == 0 || n > left)
		return 0;
	for (std::size_t i = 1; i < n; i++) {
		if ((p[i] & 0xC0) != 0x80)
			return 0;
		v = v << 6 | (p[i] & 0x3F);
	}
	if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
		return 0;
	*c = v;
	return n;
}

std::size_t utf8_valid(const unsigned char *s, std::size_t len)
{
	std::uint32_t c;
	for (std::size_t i = 0; i < len;) {
		// ASCII, most of any text, a byte at a time without decoding.
		if (s[i] < 0x80) {
			i++;
			continue;
		}
		std::size_t n = utf8_char(s + i, len - i, &c);
		if (n == 0)
			return i;
		i += n;
	}
	return len;
}

std::size_t utf8_put(std::uint32_t c, unsigned char out[4])
{
	if (c < 0x80) {
		out[0] = (unsigned char)c;
		return 1;
	}
	if (c < 0x800) {
		out[0] = (unsigned char)(0xC0 | c >> 6);
		out[1] = (unsigned char)(0x80 | (c & 0x3F));
		return 2;
	}
	if (c < 0x10000) {
		out[0] = (unsigned char)(0xE0 | c >> 12);
		out[1] = (unsigned char)(0x80 | (c >> 6 & 0x3F));
		out[2] = (unsigned char)(0x80 | (c & 0x3F));
		return 3;
	}
	out[0] = (unsigned char)(0xF0 | c >> 18);
	out[1] = (unsigned char)(0x80 | (c >> 12 & 0x3F));
	out[2] = (unsigned char)(0x80 | (c >> 6 & 0x3F));
	out[3] = (unsigned char)(0x80 | (c & 0x3F));
	return 4;
}
