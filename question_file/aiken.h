// The reader of a question file in the Aiken format, as Moodle imports it:
//
//	Question text on one line
//	A) first choice
//	B) second choice
//	C) third choice
//	D) fourth choice
//	ANSWER: B
//
// It parses the bytes it is handed and knows no file. The text is UTF-8,
// with or without a byte order mark, else CP949, tried in that order; the
// sheet it fills holds CP949, as every text of the program.
#ifndef QUIZ_AIKEN_H
#define QUIZ_AIKEN_H

#include <cstddef>

// The limits, each refused with an error of its own. The sheet is a fixed
// buffer sized by them.
constexpr std::size_t AIKEN_QUESTIONS_MAX = 100;
constexpr std::size_t AIKEN_LINE_MAX = 1024; // bytes of a line, its line end not counted
constexpr std::size_t AIKEN_FILE_MAX = 65536; // bytes of the file
constexpr std::size_t AIKEN_CHOICES = 4;

struct aiken_question {
	std::size_t line; // the file's line that holds the question, from 1
	int answer; // A to D as 1 to 4; 0 where the question has no ANSWER line
	// CP949, each ended by a '\0': the question, and its choices without
	// their letters. A text is never longer than its line.
	char text[AIKEN_LINE_MAX + 1];
	char choices[AIKEN_CHOICES][AIKEN_LINE_MAX + 1];
};

struct aiken_sheet {
	std::size_t count; // 1 to AIKEN_QUESTIONS_MAX once parsed
	aiken_question questions[AIKEN_QUESTIONS_MAX];
};

struct aiken_error {
	std::size_t line; // the line at fault, from 1; 0 for the file as a whole
	char reason[128]; // ASCII, as "a question needs four choices, A to D; this one has 3"
	// The reason's format and its figures, for a caller that words it in
	// the user's language: "a question needs four choices, A to D; this
	// one has %d" and 3.
	const char *format;
	int a, b;
};

// Parses len bytes into *out: true, or false with *err. Any len is taken;
// one over AIKEN_FILE_MAX is refused.
bool aiken_parse(const unsigned char *bytes, std::size_t len, aiken_sheet *out, aiken_error *err);

#endif
