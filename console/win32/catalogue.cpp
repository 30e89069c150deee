// The catalogue on Windows, which has no gettext: where the user's
// interface language is Korean, the translation built into the program.
#include <cstring>

#include "console/win32/native.h"
#include "console/win32/platform.h"
#include "console/win32/translation.h"

static bool korean;

void catalogue_open()
{
	korean = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_KOREAN;
}

static const char *translated(const char *msgid)
{
	if (korean)
		for (std::size_t i = 0; i < translation_ko_count; i++)
			if (std::strcmp(translation_ko[i].msgid, msgid) == 0)
				return translation_ko[i].msgstr;
	return msgid;
}

const char *sys_text(const char *msgid)
{
	return translated(msgid);
}

const char *sys_text_plural(const char *one, const char *many, unsigned long n)
{
	const char *text = translated(one);
	return text != one ? text : n == 1 ? one : many;
}
