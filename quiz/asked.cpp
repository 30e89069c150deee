#include "quiz/asked.h"

#include <cstring>

#include "console/console.h"
#include "question_file/aiken.h"

// The file's questions, when there is a file.
static aiken_sheet file_sheet;
static bool from_file;

void asked_load(const char *name)
{
	// One byte more than a file may hold tells a file that is longer.
	static unsigned char bytes[AIKEN_FILE_MAX + 1];
	std::size_t len;
	const char *why;
	if (con_read_file(name, bytes, sizeof bytes, &len, &why) != 0) {
		con_warn(name, why);
		con_exit(EXIT_NO_FILE);
	}
	aiken_error err;
	if (!aiken_parse(bytes, len, &file_sheet, &err)) {
		con_warn_at_format(name, err.line, err.format, err.a, err.b);
		con_exit(EXIT_BAD_FILE);
	}
	from_file = true;
}

int asked_count()
{
	return from_file ? (int)file_sheet.count : QUESTIONS;
}

static char *append(char *p, const char *s)
{
	std::size_t n = std::strlen(s);
	std::memcpy(p, s, n + 1);
	return p + n;
}

question asked_question(int n)
{
	if (!from_file)
		return sheet[n];
	// Set out as the built-in sheet's are: ":> 1. text" and
	// ":> - 1. a / 2. b / 3. c / 4. d".
	static char line[sizeof question_mark + 8 + AIKEN_LINE_MAX];
	static char choices[sizeof choices_mark + AIKEN_CHOICES * (8 + AIKEN_LINE_MAX)];
	const aiken_question &q = file_sheet.questions[n];
	char *p = append(line, question_mark);
	p += con_decimal((std::uint64_t)n + 1, p);
	p = append(p, number_end);
	append(p, q.text);
	p = append(choices, choices_mark);
	for (std::size_t i = 0; i < AIKEN_CHOICES; i++) {
		if (i > 0)
			p = append(p, choice_separator);
		*p++ = (char)('1' + i);
		p = append(p, number_end);
		p = append(p, q.choices[i]);
	}
	return question{line, choices};
}
