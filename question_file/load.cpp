#include "question_file/load.h"

#include "console/diagnostics.h"
#include "console/files.h"
#include "exits.h"

int question_file_load(const char *path, aiken_sheet *sheet)
{
	// One byte more than a file may hold tells a file that is longer.
	static unsigned char bytes[AIKEN_FILE_MAX + 1];
	std::size_t len;
	const char *why;
	if (!sys_read_file(path, bytes, sizeof bytes, &len, &why)) {
		con_warn(path, why);
		return EX_NOINPUT;
	}
	aiken_error err;
	if (!aiken_parse(bytes, len, sheet, &err)) {
		con_warn_at(path, err.line, err.reason);
		return EX_DATAERR;
	}
	return 0;
}
