// Files' names on Windows: in CP949, as sys_arguments hands them over.
#include <cstring>

#include "console/backend.h"
#include "console/names.h"
#include "encoding/cp949.h"

std::size_t sys_name_decode(const char *name, std::uint32_t *out, std::size_t room)
{
	const auto *s = (const unsigned char *)name;
	std::size_t left = std::strlen(name);
	std::size_t count = 0;
	// A byte that starts no character is one U+FFFD, and the rest goes on.
	while (left > 0 && count < room) {
		std::size_t stop;
		std::size_t n =
		    cp949_decode(s, left < room - count ? left : room - count, out + count, &stop);
		count += n;
		s += stop;
		left -= stop;
		if (left > 0 && count < room) {
			out[count++] = 0xFFFD;
			s++;
			left--;
		}
	}
	return count;
}

char sys_path_separator()
{
	return '\\';
}
