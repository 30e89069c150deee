#include "quiz/collect.h"

#include <cstring>

#include "quiz/quiz.h"
#include "quiz/texts.h"

namespace {

// A path the system opens, its folder in CP949 or UTF-8.
char path[3 * 4096 + 64];

// folder, a separator, examinee, "-start" from the second on, ".txt".
bool make_path(const char *folder, const char *examinee, unsigned start)
{
	std::size_t f = std::strlen(folder), e = std::strlen(examinee);
	if (f + e + 32 > sizeof path)
		return false;
	std::memcpy(path, folder, f);
	// A doubled separator names the same folder on either system.
	if (f == 0 || folder[f - 1] != '/')
		path[f++] = con_path_separator();
	std::memcpy(path + f, examinee, e);
	f += e;
	if (start > 1) {
		path[f++] = '-';
		f += con_decimal(start, path + f);
	}
	std::memcpy(path + f, answers_suffix, std::strlen(answers_suffix) + 1);
	return true;
}

[[noreturn]] void unsaved(const char *what, const char *why)
{
	con_put_line(answers_unsaved);
	con_warn(what, why);
	con_exit(EXIT_NO_FOLDER);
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
