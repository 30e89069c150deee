// The catalogue through the C library's gettext: the translation of the
// locale's LC_MESSAGES (LC_ALL, LC_MESSAGES, LANG), in UTF-8, from the
// folder where the installation put it; TEXTDOMAINDIR names another, as
// gettext's own tools take it. The system's reasons are the C library's,
// translated by its own catalogue.
#include <cstdlib>

#include <libintl.h>

#include "console/posix/platform.h"

#ifndef EXAM_LOCALEDIR
#define EXAM_LOCALEDIR "/usr/local/share/locale"
#endif

static const char domain[] = "exam";
static const char libc_domain[] = "libc";

void catalogue_open()
{
	const char *dir = std::getenv("TEXTDOMAINDIR");
	(void)bindtextdomain(domain, dir != nullptr && *dir != '\0' ? dir : EXAM_LOCALEDIR);
	(void)bind_textdomain_codeset(domain, "UTF-8");
	(void)bind_textdomain_codeset(libc_domain, "UTF-8");
}

const char *sys_text(const char *msgid)
{
	const char *text = dgettext(domain, msgid);
	return text != msgid ? text : dgettext(libc_domain, msgid);
}

const char *sys_text_plural(const char *one, const char *many, unsigned long n)
{
	return dngettext(domain, one, many, n);
}
