// The quiz: an opening screen, three questions, one answer file.
#ifndef QUIZ_QUIZ_H
#define QUIZ_QUIZ_H

#include <cstdint>

#include "console/console.h"

constexpr int QUESTIONS = 3;

// Exit statuses besides 0.
constexpr int EXIT_REFUSED = 1; // an answer that is not 1 to 4
constexpr int EXIT_NO_FILE = CON_EXIT_LOST; // the answer file could not be written

// Shows the banner and the start prompt; returns only on Y or y.
void show_intro();
// Asks question n (0 to QUESTIONS - 1); returns only an answer 1 to 4.
std::int32_t ask_question(int n);

#endif
