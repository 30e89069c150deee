// Files' names on POSIX: bytes that are UTF-8 by convention.
#include <cstring>

#include "console/backend.h"
#include "console/names.h"
#include "encoding/utf8.h"

// Stores at most room code points and no terminator; a longer name is cut there, and a return
// equal to room does not tell.
std::size_t sys_name_decode(const char *name, std::uint32_t *out, std::size_t room)
{
	const auto *s = (const unsigned char *)name;
	std::size_t left = std::strlen(name);
	std::size_t count = 0;
	while (left > 0 && count < room) {
		std::uint32_t c = 0xFFFD;
		std::size_t n = utf8_char(s, left, &c);
		if (n == 0) {
			c = 0xFFFD;
			// Consuming one byte guarantees progress, so decoding resumes at the very next byte.
			n = 1;
		}
		out[count++] = c;
		s += n;
		left -= n;
	}
	return count;
}

char sys_path_separator()
{
	return '/';
}
