/*
 * Loads the key through key_load, so that a faulty one puts nothing on standard output, then walks
 * its bytes once, counting lines from 1 to match them against the sheet's answer_line. The flush
 * at the end decides the status.
 */
#include "marking/copy.h"

#include <cstring>

#include "console/catalogue.h"
#include "console/data_output.h"
#include "console/diagnostics.h"
#include "exits.h"
#include "marking/key.h"
#include "marking/texts.h"

namespace {

bool is_answer_line(const aiken_sheet *sheet, std::size_t line)
{
	for (std::size_t q = 0; q < sheet->count; q++)
		if (sheet->questions[q].answer_line == line)
			return true;
	return false;
}

} // namespace

int copy_run(const char *key)
{
	const aiken_sheet *sheet;
	const unsigned char *bytes;
	std::size_t len;
	int status = key_load(key, &sheet, &bytes, &len);
	if (status != 0)
		return status;
	// Line by line, each ANSWER line's text dropped and its line end kept,
	// so that a blank line still ends its question.
	std::size_t line = 1;
	for (std::size_t at = 0; at < len; line++) {
		const auto *lf = (const unsigned char *)std::memchr(bytes + at, '\n', len - at);
		std::size_t next = lf != nullptr ? (std::size_t)(lf - bytes) + 1 : len;
		if (is_answer_line(sheet, line)) {
			// An "ANSWER: B" line ended by CR LF leaves 2 bytes to write, by LF alone 1, and by
			// the end of the data 0.
			std::size_t end = lf != nullptr ? (std::size_t)(lf - bytes) : len;
			if (end > at && bytes[end - 1] == '\r')
				end--;
			con_put_raw((const char *)bytes + end, next - end);
		} else {
			con_put_raw((const char *)bytes + at, next - at);
		}
		at = next;
	}
	const char *why;
	bool kept = con_flush_output(&why) == 0;
	if (!kept)
		con_warn(con_text(standard_output), why);
	return exit_status(kept, 0);
}
