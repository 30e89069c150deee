// The quiz: an opening screen, the questions of the sheet, one answer file.
#ifndef QUIZ_QUIZ_H
#define QUIZ_QUIZ_H

#include <cstdint>

// The built-in sheet's questions, as the build counts them.
constexpr int QUESTIONS = EXAM_QUESTIONS;

// A student number's digits (--student-number).
constexpr unsigned STUDENT_NUMBER_MIN = 4;
constexpr unsigned STUDENT_NUMBER_MAX = 12;
// The starts by one examinee whose files --answers keeps apart.
constexpr unsigned COLLECT_STARTS_MAX = 99;

// Asks the terminal how wide it draws the box, then shows the banner and
// the start prompt; returns only on a reply that begins with Y, y or the ㅛ
// that the Y key types in Hangul mode.
void show_intro();
// Asks question n (0 to asked_count() - 1); returns only an answer 1 to 4.
std::int32_t ask_question(int n);

#endif
