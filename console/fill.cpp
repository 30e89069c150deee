// A translated text's figures and names put in, in the order the
// translation gives them.
#include <cstring>

#include "console/catalogue.h"

std::size_t con_fill(char *out, std::size_t room, const char *format, const char *a, const char *b)
{
	const char *args[2] = {a, b};
	std::size_t next = 0, len = 0;
	auto append = [&](const char *s, std::size_t n) {
		// One byte stays free for the NUL: a room of 4 takes three bytes, and the rest is dropped.
		for (std::size_t i = 0; i < n && len + 1 < room; i++)
			out[len++] = s[i];
	};
	// With a "x" and b "y", "%2$s: %1$s" gives "y: x"; numbered forms leave next alone. A third
	// "%s" or a null argument adds nothing.
	for (const char *p = format; *p != '\0'; p++) {
		const char *arg = nullptr;
		if (p[0] == '%' && p[1] == 's')
			arg = next < 2 ? args[next++] : nullptr, p += 1;
		else if (p[0] == '%' && (p[1] == '1' || p[1] == '2') && p[2] == '$' && p[3] == 's')
			arg = args[p[1] - '1'], p += 3;
		else if (p[0] == '%' && p[1] == '%')
			append(p++, 1);
		else
			append(p, 1);
		if (arg != nullptr)
			append(arg, std::strlen(arg));
	}
	if (room > 0)
		out[len] = '\0';
	return len;
}
