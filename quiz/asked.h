// The questions the quiz asks: the built-in sheet, or those of a question
// file, each as the examinee sees it.
#ifndef QUIZ_ASKED_H
#define QUIZ_ASKED_H

#include "question_file/aiken.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// Takes the questions from the file name, or ends the program, before
// anything is shown or written, with the file's fault on standard error.
void asked_load(const char *name);
// The most questions there may be: a question file's limit, which the
// built-in sheet is within.
constexpr int ASKED_MAX = (int)AIKEN_QUESTIONS_MAX;
static_assert(QUESTIONS <= ASKED_MAX, "the built-in sheet within the limit");
// How many questions there are, 1 to ASKED_MAX.
int asked_count();
// Question n (0 to asked_count() - 1), its lines as they are shown.
question asked_question(int n);

#endif
