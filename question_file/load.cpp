#include "question_file/load.h"

#include <cstring>

#include "console/diagnostics.h"
#include "console/files.h"
#include "exits.h"

// as and why, one text, for the file's message.
static const char *said_as(const char *as, const char *why)
{
	static char said[1024];
	std::size_t n = std::strlen(as);
	std::memcpy(said, as, n);
	std::size_t len = std::strlen(why);
	if (len > sizeof said - 1 - n)
		len = sizeof said - 1 - n;
	std::memcpy(said + n, why, len);
	said[n + len] = '\0';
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
	if (!aiken_parse(data, n, sheet, &err)) {
		con_warn_at(path, err.line, said_as(as, err.reason));
		return EX_DATAERR;
	}
	if (bytes != nullptr) {
		*bytes = data;
		*len = n;
	}
	return 0;
}
