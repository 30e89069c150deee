// Files' names on Windows: in CP949, as sys_arguments hands them over.
#include "console/backend.h"
#include "console/win32/native.h"

std::size_t sys_name_decode(const char *name, std::uint32_t *out, std::size_t room)
{
	static WCHAR wide[4096];
	int n = MultiByteToWideChar(CP949, 0, name, -1, wide, sizeof wide / sizeof wide[0]);
	std::size_t count = 0;
	for (int i = 0; i + 1 < n && count < room; i++) {
		std::uint32_t c = wide[i];
		if (c >= 0xD800 && c <= 0xDBFF && i + 2 < n && wide[i + 1] >= 0xDC00 &&
		    wide[i + 1] <= 0xDFFF)
			c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
		out[count++] = c;
	}
	return count;
}
