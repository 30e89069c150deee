// The quiz: an opening screen, the questions of the sheet, one answer file.
#ifndef QUIZ_QUIZ_H
#define QUIZ_QUIZ_H

#include <cstdint>

constexpr int QUESTIONS = 3;

// Shows the banner and the start prompt; returns only on Y or y.
void show_intro();
// Asks question n (0 to asked_count() - 1); returns only an answer 1 to 4.
std::int32_t ask_question(int n);

#endif
