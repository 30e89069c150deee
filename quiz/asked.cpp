#include "quiz/asked.h"

#include <cstring>

#include "console/decimal.h"
#include "console/process.h"
#include "question_file/load.h"

// The file's questions, when there is a file.
static aiken_sheet file_sheet;
static bool from_file;

void asked_load(const char *name)
{
	if (int status = question_file_load(name, &file_sheet))
		con_exit(status);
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
	static char line[sizeof question_prefix + 8 + AIKEN_LINE_MAX];
	static char choices[sizeof choices_prefix + AIKEN_CHOICES * (8 + AIKEN_LINE_MAX)];
	const aiken_question &q = file_sheet.questions[n];
	char *p = append(line, question_prefix);
	p += con_decimal((std::uint64_t)n + 1, p);
	p = append(p, number_end);
	append(p, q.text);
	p = append(choices, choices_prefix);
	for (std::size_t i = 0; i < AIKEN_CHOICES; i++) {
		if (i > 0)
			p = append(p, choice_separator);
		*p++ = (char)('1' + i);
		p = append(p, number_end);
		p = append(p, q.choices[i]);
	}
	return question{line, choices};
}
