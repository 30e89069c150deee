// Every text the quiz shows, in CP949.
#ifndef QUIZ_TEXTS_H
#define QUIZ_TEXTS_H

#include <cstddef>

#include "console/catalogue.h"
#include "quiz/quiz.h"

// Two bytes and two columns for each box character.
constexpr std::size_t BANNER_LINES = 9;
constexpr std::size_t BANNER_WIDTH = 78;
constexpr std::size_t BANNER_INNER = 74;
// The narrowest box that holds every text of the banner between its edges.
constexpr std::size_t BANNER_NARROWEST = 46;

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
// How a question file's question is set out: question_mark, its number,
// number_end and its text; choices_mark, then each choice's number,
// number_end and text, choice_separator between them.
extern const char question_mark[4];
extern const char choices_mark[6];
extern const char number_end[3];
extern const char choice_separator[4];
// The command line's help, which a fault on it shows too, and the faults.
extern const char usage[];
extern const char usage_unknown[];
extern const char usage_no_operand[];
extern const char usage_not_with_copy[];
extern const char usage_extra[];
// Marking (--mark): the heads of the table's columns, the marks of an
// answer (right, wrong, unanswered), the counts of files;
// the faults of an answer file and of a key.
extern const char mark_head_file[];
extern const char mark_head_right[];
extern const char mark_head_of[];
extern const char mark_right_wrong_none[4];
extern const plural_text mark_files_count;
extern const plural_text mark_left_out_of;
extern const char mark_left_out[];
// By the question's count of choices, 2 to 5.
extern const char *const not_an_answer[6];
extern const char too_many_answers[];
extern const char answers_too_long[];
extern const char no_answer_line[];
// A question file given to the quiz with the key's ANSWER lines in it.
extern const char answers_in_the_quiz[];
extern const char standard_output[];
extern const char usage_no_answer_files[];
extern const char usage_not_with_mark[];
extern const char usage_csv_alone[];
// The program's name and version, as --version shows them.
extern const char version[];
// The program's name, which begins each of its warnings.
extern const char program_name[];
// Shown where the program's own console window would close on a message.
extern const char close_prompt[];

#endif
