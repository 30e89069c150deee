// Files' names on POSIX: bytes that are UTF-8 by convention.
#include "console/backend.h"

// The length of the UTF-8 sequence at s and its character in *c; 0 where
// s holds none (a stray byte, an overlong form, a surrogate, a cut end).
static std::size_t utf8_char(const unsigned char *s, std::uint32_t *c)
{
	std::size_t n = s[0] >= 0xF0 ? 4 : s[0] >= 0xE0 ? 3 : s[0] >= 0xC0 ? 2 : 0;
	if (n == 0 || s[0] > 0xF4)
		return 0;
	std::uint32_t v = s[0] & (0x7F >> n);
	for (std::size_t i = 1; i < n; i++) {
		if ((s[i] & 0xC0) != 0x80)
			return 0;
		v = v << 6 | (s[i] & 0x3F);
	}
	static const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
	if (v < least[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
		return 0;
	*c = v;
	return n;
}

std::size_t sys_name_decode(const char *name, std::uint32_t *out, std::size_t room)
{
	const auto *s = (const unsigned char *)name;
	std::size_t count = 0;
	while (*s != '\0' && count < room) {
		std::uint32_t c = *s;
		std::size_t n = c < 0x80 ? 1 : utf8_char(s, &c);
		if (n == 0) {
			c = 0xFFFD;
			n = 1;
		}
		out[count++] = c;
		s += n;
	}
	return count;
}

char sys_path_separator()
{
	return '/';
}
