// The student number that names the answer file where the lab's PCs share
// one account (--student-number): asked after the start prompt.
#ifndef QUIZ_STUDENT_NUMBER_H
#define QUIZ_STUDENT_NUMBER_H

#include "quiz/quiz.h"

struct student_number {
	char digits[STUDENT_NUMBER_MAX + 1];
};

// Asks until the examinee types STUDENT_NUMBER_MIN to STUDENT_NUMBER_MAX
// digits and Enter, blanks around them allowed; the end of input ends the
// program before any file is made.
student_number ask_student_number();

#endif
