// The reasons of the program's messages on Windows: in CP949 as held, as
// the files' names beside them are; a console shows them converted.
#include "console/backend.h"

const char *sys_reason_text(const char *text, char *, std::size_t)
{
	return text;
}
