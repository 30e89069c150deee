// The reasons of the program's messages on POSIX: its CP949 texts in the
// locale's set, as the files' names beside them are, on a terminal and in
// a pipe alike; UTF-8 where the locale names no set.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include "console/backend.h"

static bool is_ascii(const char *text)
{
	for (const char *p = text; *p != '\0'; p++)
		if ((unsigned char)*p >= 0x80)
			return false;
	return true;
}

static const char *locale_set()
{
	// The global locale stays as it is: standard output's set is its own.
	// NOLINTNEXTLINE(performance-no-int-to-ptr): the C library's own null locale
	locale_t here = newlocale(LC_CTYPE_MASK, "", (locale_t)0);
	if (here == (locale_t)0)
		return "UTF-8";
	static char set[64];
	(void)std::snprintf(set, sizeof set, "%s", nl_langinfo_l(CODESET, here));
	freelocale(here);
	if (std::strcmp(set, "ANSI_X3.4-1968") == 0 || std::strcmp(set, "ASCII") == 0)
		return "UTF-8";
	return set;
}

const char *sys_reason_text(const char *text, char *out, std::size_t room)
{
	// Most reasons, and every one at an end the system brings, need nothing.
	if (is_ascii(text) || room == 0)
		return text;
	iconv_t cd = iconv_open(locale_set(), "CP949");
	// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
	if (cd == (iconv_t)-1)
		return text;
	char *ip = const_cast<char *>(text), *op = out;
	std::size_t il = std::strlen(text), ol = room - 1;
	while (il > 0 && iconv(cd, &ip, &il, &op, &ol) == (std::size_t)-1 && errno != E2BIG &&
	    ol > 0) {
		// A character the set lacks is a '?'; a pair's lead takes its trail.
		std::size_t n = (unsigned char)*ip >= 0x80 && il > 1 ? 2 : 1;
		*op++ = '?';
		ol--;
		ip += n;
		il -= n;
	}
	(void)iconv(cd, nullptr, nullptr, &op, &ol);
	(void)iconv_close(cd);
	*op = '\0';
	return out;
}
