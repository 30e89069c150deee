#include "quiz/student_number.h"

#include "console/input.h"
#include "console/process.h"
#include "console/screen.h"
#include "exits.h"
#include "quiz/texts.h"

namespace {

// Reads one line; true with the number where it is one, else false, the
// whole line taken either way. *ended at the end of input.
bool read_number(student_number *n, bool *ended)
{
	std::size_t len = 0;
	bool good = true, after = false;
	int c;
	while ((c = con_get_char()) != '\n') {
		if (c == -1) {
			*ended = true;
			return false;
		}
		if (c == ' ' || c == '\t' || c == '\r') {
			after = len > 0;
			continue;
		}
		if (c < '0' || c > '9' || after || len == STUDENT_NUMBER_MAX)
			good = false;
		else
			n->digits[len++] = (char)c;
	}
	n->digits[len] = '\0';
	return good && len >= STUDENT_NUMBER_MIN;
}

} // namespace

student_number ask_student_number()
{
	student_number n{};
	// What followed the Y on its line is no number, so the first line read
	// is the one typed at the prompt. A reply of "y" alone leaves its line
	// end, which is skipped here.
	int c = con_get_char_buffered();
	while (c != '\n' && c != -1)
		c = con_get_char_buffered();
	for (;;) {
		con_put_text(student_number_prompt);
		bool ended = false;
		if (read_number(&n, &ended))
			return n;
		if (ended) {
			con_put_line(closing_word);
			con_exit(EXIT_REFUSED);
		}
		con_put_line(student_number_wrong);
	}
}
