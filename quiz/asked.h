// The questions the quiz asks: the built-in sheet, or those of a question
// file, each as the examinee sees it.
#ifndef QUIZ_ASKED_H
#define QUIZ_ASKED_H

#include "quiz/texts.h"

// Takes the questions from the file name, or ends the program, before
// anything is shown or written, with the file's fault on standard error.
void asked_load(const char *name);
// How many questions there are.
int asked_count();
// Question n (0 to asked_count() - 1), its lines as they are shown.
question asked_question(int n);

#endif
