// Every text the quiz shows, in CP949.
#ifndef QUIZ_TEXTS_H
#define QUIZ_TEXTS_H

#include <cstddef>

#include "quiz/quiz.h"

// Two bytes and two columns for each box character.
constexpr std::size_t BANNER_LINES = 9;
constexpr std::size_t BANNER_WIDTH = EXAM_BANNER_WIDTH;
constexpr std::size_t BANNER_INNER = BANNER_WIDTH - 4;
// The narrowest box that holds every text of the banner between its edges.
constexpr std::size_t BANNER_NARROWEST = EXAM_BANNER_NARROWEST;

struct banner_line {
	char text[BANNER_WIDTH + 1];
};

struct question {
	const char *line;
	const char *choices;
};

extern const banner_line banner[BANNER_LINES];
extern const char start_prompt[];
// The Y key's character in Hangul mode, which starts the quiz as Y does:
// in CP949, and as a UTF-8 terminal sends it.
extern const char hangul_y[];
extern const char hangul_y_utf8[];
extern const char closing_word[];
extern const unsigned decline_pause_ms;

// QUESTIONS of them: texts.cpp holds the sheet, and its length to that.
extern const question sheet[];
extern const char answer_prompt[];
extern const char out_of_range[];
extern const char answer_file[];
// The answers in the class's folder (--answers): the file's ending, the
// student number's prompt and its fault, and what the examinee is told
// where the folder takes no file.
extern const char answers_suffix[];
extern const char student_number_prompt[];
extern const char student_number_wrong[];
extern const char answers_unsaved[];
extern const char answers_path_too_long[];
extern const char answers_no_login[];
// How a question file's question is set out: question_prefix, its number,
// number_end and its text; choices_prefix, then each choice's number,
// number_end and text, choice_separator between them.
extern const char question_prefix[4];
extern const char choices_prefix[6];
extern const char number_end[3];
extern const char choice_separator[4];
// A question file given to the quiz with the key's ANSWER lines in it.
extern const char answers_in_the_quiz[];

#endif
