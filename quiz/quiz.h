// The quiz: an opening screen, the questions of the sheet, one answer file.
#ifndef QUIZ_QUIZ_H
#define QUIZ_QUIZ_H

#include <cstdint>

constexpr int QUESTIONS = 3;

// Exit statuses besides 0 and the console's CON_EXIT_LOST, for answers
// that could not be written.
constexpr int EXIT_REFUSED = 1; // an answer that is not 1 to 4
constexpr int EXIT_UNSHOWN = 69; // a terminal that cannot be shown the texts
constexpr int EXIT_BAD_FILE = 65; // a question file the quiz cannot ask
constexpr int EXIT_NO_FILE = 66; // a question file that cannot be read
constexpr int EXIT_NO_FOLDER = 73; // --answers' folder, where no answer file can be made

// A student number's digits (--student-number).
constexpr unsigned STUDENT_NUMBER_MIN = 4;
constexpr unsigned STUDENT_NUMBER_MAX = 12;
// The starts by one examinee whose files --answers keeps apart.
constexpr unsigned COLLECT_STARTS_MAX = 99;

// Shows the banner and the start prompt; returns only on Y or y.
void show_intro();
// Asks question n (0 to asked_count() - 1); returns only an answer 1 to 4.
std::int32_t ask_question(int n);

#endif
