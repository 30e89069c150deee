// The Korean translation built into the program, in CP949, from the same
// catalogue that POSIX systems install: msgid and its translation (for a
// text with a plural, the one form that Korean has).
#ifndef CONSOLE_WIN32_TRANSLATION_H
#define CONSOLE_WIN32_TRANSLATION_H

#include <cstddef>

struct translation {
	const char *msgid;
	const char *msgstr;
};

extern const translation translation_ko[];
extern const std::size_t translation_ko_count;

#endif
