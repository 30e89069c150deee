// Arbitrary bytes read as a question file. Whatever they are, the reader
// stays within them and its sheet, and what it fills in holds: a count
// within the limit, two to five choices, answers 0 to their count, lines
// within the file, texts that are CP949 without control characters but the
// tab (and, in a question, the line end between its lines), within their
// limits; or an error at a line of the file with a reason.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "encoding/cp949.h"
#include "question_file/aiken.h"

namespace {

aiken_sheet sheet;

void check_text(const char *t, std::size_t most, bool lines)
{
	std::size_t n = strnlen(t, most + 1);
	if (n > most || n == 0)
		std::abort();
	for (std::size_t i = 0; i < n; i++) {
		auto b = (unsigned char)t[i];
		if ((b < 0x20 && b != '\t' && !(lines && b == '\n')) || b == 0x7F)
			std::abort();
		if (b >= 0x80) {
			if (i + 1 >= n || cp949_pair(b, (unsigned char)t[i + 1]) == 0)
				std::abort();
			i++;
		}
	}
	if (t[0] == ' ' || t[0] == '\t' || t[n - 1] == ' ' || t[n - 1] == '\t')
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	std::size_t lines = 1;
	for (std::size_t i = 0; i < size; i++)
		lines += data[i] == '\n';
	aiken_error err;
	if (!aiken_parse(data, size, &sheet, &err)) {
		if (err.line > lines || err.reason[0] == '\0' ||
		    strnlen(err.reason, sizeof err.reason) == sizeof err.reason)
			std::abort();
		return 0;
	}
	if (sheet.count == 0 || sheet.count > AIKEN_QUESTIONS_MAX)
		std::abort();
	std::size_t last = 0;
	for (std::size_t i = 0; i < sheet.count; i++) {
		const aiken_question &q = sheet.questions[i];
		if (q.choice_count < (int)AIKEN_CHOICES_MIN ||
		    q.choice_count > (int)AIKEN_CHOICES_MAX || q.answer < 0 ||
		    q.answer > q.choice_count || q.line <= last ||
		    q.line + (std::size_t)q.choice_count > lines ||
		    (q.answer != 0) != (q.answer_line > q.line))
			std::abort();
		last = q.line;
		check_text(q.text, AIKEN_TEXT_MAX, true);
		for (int c = 0; c < q.choice_count; c++)
			check_text(q.choices[c], AIKEN_LINE_MAX, false);
	}
	return 0;
}
