#include "quiz/collect.h"

#include <cstring>

#include "console/decimal.h"
#include "console/diagnostics.h"
#include "console/files.h"
#include "console/names.h"
#include "console/process.h"
#include "console/screen.h"
#include "exits.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

namespace {

// A path the system opens, its folder in CP949 or UTF-8.
char path[3 * 4096 + 64];

// Adds s to the path at *at, '\0' ended; the caller has made room.
void append(std::size_t *at, const char *s)
{
	while (*s != '\0')
		path[(*at)++] = *s++;
	path[*at] = '\0';
}

// folder, a separator, examinee, "-start" from the second on, ".txt".
bool make_path(const char *folder, const char *examinee, unsigned start)
{
	std::size_t f = std::strlen(folder);
	if (f + std::strlen(examinee) + 32 > sizeof path)
		return false;
	std::size_t at = 0;
	append(&at, folder);
	// A doubled separator names the same folder on either system.
	char separator[2] = {sys_path_separator(), '\0'};
	if (f == 0 || folder[f - 1] != '/')
		append(&at, separator);
	append(&at, examinee);
	if (start > 1) {
		char number[CON_DECIMAL_MAX + 1] = {'-'};
		con_decimal(start, number + 1);
		append(&at, number);
	}
	append(&at, answers_suffix);
	return true;
}

[[noreturn]] void unsaved(const char *what, const char *why)
{
	con_put_line(answers_unsaved);
	con_warn(what, why);
	con_exit(EX_CANTCREAT);
}

} // namespace

stream *collect_open(const char *folder, const char *examinee, const char **name)
{
	if (!make_path(folder, examinee, 1))
		unsaved(folder, answers_path_too_long);
	const char *why = nullptr;
	for (unsigned start = 1; start <= COLLECT_STARTS_MAX; start++) {
		make_path(folder, examinee, start);
		bool taken;
		stream *f = con_open_new(path, &taken, &why);
		if (f != nullptr) {
			*name = path;
			return f;
		}
		if (!taken)
			break;
	}
	unsaved(path, why);
}
