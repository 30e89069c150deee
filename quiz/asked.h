// The questions the quiz asks: the built-in sheet, or those of a question
// file, each as the examinee sees it.
#ifndef QUIZ_ASKED_H
#define QUIZ_ASKED_H

#include <cstddef>

#include "question_file/aiken.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// Takes the questions from the file name, or ends the program, before
// anything is shown or written, with the file's fault on standard error:
// a file with an ANSWER line among them, which every examinee could read.
void asked_load(const char *name);
// The most questions there may be: a question file's limit, which the
// built-in sheet is within.
constexpr int ASKED_MAX = (int)AIKEN_QUESTIONS_MAX;
static_assert(QUESTIONS <= ASKED_MAX, "the built-in sheet within the limit");
// How many questions there are, 1 to ASKED_MAX.
int asked_count();

// A question as it is shown: count lines, one after the other in text,
// each ended by a '\0'; and how many choices it has, so answers 1 to that.
struct asked {
	const char *text;
	std::size_t count;
	int choices;
};

// Question n (0 to asked_count() - 1) for a screen width columns wide, 0
// for one of no known width: a file's choices stand one a line where
// their joined line is wider, or where a choice holds " / ".
asked asked_question(int n, std::size_t width);

#endif
