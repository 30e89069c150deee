// The catalogue's lookups on the backend's, and standard output turned
// over to the instructor's texts.
#include "console/catalogue.h"

#include "console/backend.h"
#include "console/standard.h"

const char *con_text(const char *msgid)
{
	return sys_text(msgid);
}

const char *con_text_plural(const plural_text &text, std::size_t n)
{
	return sys_text_plural(text.one, text.many, (unsigned long)n);
}

void con_report_output()
{
	sys_report_out(&con_out);
}
