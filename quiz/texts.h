// Every text the quiz shows, in CP949.
#ifndef QUIZ_TEXTS_H
#define QUIZ_TEXTS_H

#include <cstddef>

#include "quiz.h"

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
// The program's name, which begins each of its warnings.
extern const char program_name[];
// Shown where the program's own console window would close on a message.
extern const char close_prompt[];

#endif
