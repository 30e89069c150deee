// The reader of a question file in the Aiken format, as Moodle imports it:
//
//	Question text, on one line or more
//	A) first choice
//	B) second choice, and so on to E) at most
//	ANSWER: B
//
// A question's further lines, up to its first choice, go beyond Moodle's
// one-line questions, so that code can stand in them. It parses the bytes it is handed and knows no
// file. The text is UTF-8, with or without a byte order mark, else CP949, tried in that order; the
// sheet it fills holds CP949, as every text of the program.
#ifndef QUESTION_FILE_AIKEN_H
#define QUESTION_FILE_AIKEN_H

#include <cstddef>

// The limits, each refused with an error of its own. The sheet is a fixed
// buffer sized by them.
constexpr std::size_t AIKEN_QUESTIONS_MAX = EXAM_FILE_QUESTIONS;
constexpr std::size_t AIKEN_LINE_MAX = EXAM_FILE_LINE; // bytes of a line, its line end not counted
constexpr std::size_t AIKEN_FILE_MAX = EXAM_FILE_BYTES; // bytes of the file
constexpr std::size_t AIKEN_TEXT_MAX = 4096; // bytes of a question, its lines joined by '\n'
constexpr std::size_t AIKEN_CHOICES_MIN = 2;
constexpr std::size_t AIKEN_CHOICES_MAX = 5;

struct aiken_question {
	std::size_t line; // the file's line that holds the question, from 1
	std::size_t answer_line; // the line of its ANSWER, 0 for none
	int answer; // A to E as 1 to 5; 0 where the question has no ANSWER line
	int choice_count; // AIKEN_CHOICES_MIN to AIKEN_CHOICES_MAX
	// CP949, each ended by a '\0': the question, its lines joined by '\n'
	// and each further one with its leading blanks, and its choices without
	// their letters. Tabs stay as written; a choice is never longer than
	// its line.
	char text[AIKEN_TEXT_MAX + 1];
	char choices[AIKEN_CHOICES_MAX][AIKEN_LINE_MAX + 1];
};

struct aiken_sheet {
	std::size_t count; // 1 to AIKEN_QUESTIONS_MAX once parsed
	aiken_question questions[AIKEN_QUESTIONS_MAX];
};

struct aiken_error {
	std::size_t line; // the line at fault, from 1; 0 for the file as a whole
	// As "a question needs two to five choices, A to E; this one has 1", in
	// the words aiken_parse was handed: ASCII but for what it quotes of the
	// line, in CP949 where it was handed none.
	char reason[256];
};

// How a caller words the reasons in the user's language: format, as the
// reader writes it, translated; the CP949 text quoted of a line, s[0,
// len), into out, which holds room bytes, in the set of the translation:
// its length.
struct aiken_words {
	const char *(*format)(const char *format);
	std::size_t (*quote)(const char *s, std::size_t len, char *out, std::size_t room);
};

// Parses len bytes into *out: true, or false with *err, its reason in
// words (null: as written here, in English). Any len is taken; one over
// AIKEN_FILE_MAX is refused.
bool aiken_parse(const unsigned char *bytes, std::size_t len, aiken_sheet *out, aiken_error *err,
    const aiken_words *words = nullptr);

#endif
