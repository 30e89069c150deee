#include "question_file/load.h"

#include "console/catalogue.h"
#include "console/diagnostics.h"
#include "console/files.h"
#include "exits.h"

// A file's faults worded in the user's language.
static const aiken_words words = {con_text, con_report_from_cp949};

// why, or as (a text with "%s" for it) around it, for the file's message.
static const char *said_as(const char *as, const char *why)
{
	if (as == nullptr)
		return why;
	static char said[1024];
	con_fill(said, sizeof said, con_text(as), why);
	return said;
}

int question_file_load(const char *path, const char *as, aiken_sheet *sheet,
    const unsigned char **bytes, std::size_t *len)
{
	// One byte more than a file may hold tells a file that is longer.
	static unsigned char data[AIKEN_FILE_MAX + 1];
	std::size_t n = 0;
	const char *why;
	if (!sys_read_file(path, data, sizeof data, &n, &why)) {
		con_warn(path, said_as(as, why));
		return EX_NOINPUT;
	}
	aiken_error err;
	if (!aiken_parse(data, n, sheet, &err, &words)) {
		con_warn_at(path, err.line, said_as(as, err.reason));
		return EX_DATAERR;
	}
	if (bytes != nullptr) {
		*bytes = data;
		*len = n;
	}
	return 0;
}
