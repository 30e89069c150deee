#include "quiz/asked.h"

#include <cstring>

#include "console/decimal.h"
#include "console/diagnostics.h"
#include "console/process.h"
#include "exits.h"
#include "question_file/load.h"

// The file's questions, when there is a file.
static aiken_sheet file_sheet;
static bool from_file;

void asked_load(const char *name)
{
	if (int status = question_file_load(name, nullptr, &file_sheet, nullptr, nullptr))
		con_exit(status);
	// The key is the instructor's alone: whatever the quiz can read, the
	// examinee running it can read too.
	for (std::size_t q = 0; q < file_sheet.count; q++)
		if (file_sheet.questions[q].answer_line != 0) {
			con_warn_at(name, file_sheet.questions[q].answer_line, answers_in_the_quiz);
			con_exit(EX_DATAERR);
		}
	from_file = true;
}

int asked_count()
{
	return from_file ? (int)file_sheet.count : QUESTIONS;
}

namespace {

// The columns that a tab moves on to the next multiple of, counted from
// the start of its text: as Visual Studio sets C code out.
constexpr std::size_t TAB = 4;

// Room for the longest question: every line marked or indented, every tab
// of it the widest.
constexpr std::size_t MARKS = 16;
constexpr std::size_t ROOM = 2 * MARKS * AIKEN_TEXT_MAX + TAB * AIKEN_TEXT_MAX +
    AIKEN_CHOICES_MAX * (MARKS + TAB * AIKEN_LINE_MAX + 1) + MARKS;
char shown[ROOM];

char *append(char *p, const char *s)
{
	std::size_t n = std::strlen(s);
	std::memcpy(p, s, n + 1);
	return p + n;
}

// Text up to its end or stop, tabs set out in blanks; its '\0' written.
char *append_expanded(char *p, const char *s, char stop)
{
	char *from = p;
	for (; *s != '\0' && *s != stop; s++) {
		if (*s != '\t') {
			*p++ = *s;
			continue;
		}
		do
			*p++ = ' ';
		while ((std::size_t)(p - from) % TAB != 0);
	}
	*p = '\0';
	return p;
}

char *append_choice_number(char *p, std::size_t i)
{
	*p++ = (char)('1' + i);
	return append(p, number_end);
}

// The question's lines: ":> 1. text", then each further line under its
// text, with its own indent.
char *append_text(char *p, int n, std::size_t *count)
{
	const char *t = file_sheet.questions[n].text;
	char *start = p;
	p = append(p, question_prefix);
	p += con_decimal((std::uint64_t)n + 1, p);
	p = append(p, number_end);
	std::size_t hang = (std::size_t)(p - start);
	for (;;) {
		p = append_expanded(p, t, '\n') + 1;
		++*count;
		t = std::strchr(t, '\n');
		if (t == nullptr)
			return p;
		t++;
		std::memset(p, ' ', hang);
		p += hang;
	}
}

// ":> - 1. a / 2. b / 3. c" on one line, or each choice on its own.
char *append_choices(char *p, const aiken_question &q, std::size_t width, std::size_t *count)
{
	char *joined = p;
	bool separated = false; // a choice holds the separator, as shown
	p = append(p, choices_prefix);
	for (int i = 0; i < q.choice_count; i++) {
		if (i > 0)
			p = append(p, choice_separator);
		p = append_choice_number(p, (std::size_t)i);
		char *choice = p;
		p = append_expanded(p, q.choices[i], '\0');
		separated |= std::strstr(choice, choice_separator) != nullptr;
	}
	bool wide = width != 0 && (std::size_t)(p - joined) > width;
	if (!wide && !separated) {
		++*count;
		return p + 1;
	}
	p = joined;
	for (int i = 0; i < q.choice_count; i++) {
		p = append(p, choices_prefix);
		p = append_choice_number(p, (std::size_t)i);
		p = append_expanded(p, q.choices[i], '\0') + 1;
		++*count;
	}
	return p;
}

} // namespace

asked asked_question(int n, std::size_t width)
{
	if (!from_file) {
		char *p = append(shown, sheet[n].line) + 1;
		append(p, sheet[n].choices);
		return asked{shown, 2, 4};
	}
	const aiken_question &q = file_sheet.questions[n];
	std::size_t count = 0;
	append_choices(append_text(shown, n, &count), q, width, &count);
	return asked{shown, count, q.choice_count};
}
