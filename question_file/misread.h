// Lines meant as a choice or an ANSWER line but written in a form the
// format does not take: told as they were written, so that the instructor
// sees what to change, where a count of choices would say nothing.
#ifndef QUESTION_FILE_MISREAD_H
#define QUESTION_FILE_MISREAD_H

#include <cstddef>

#include "question_file/aiken.h"

// Whether the CP949 line t, its leading blanks gone, is a choice written
// amiss where choice want (A to E) should stand: no blank after "A)", a
// blank before its ")", a full-width letter or mark, a number in place of
// the letter ("1." and "A ." only once a choice has come, before which
// they may be the question's own). The reason then goes into reason, which
// holds room bytes, in words where they are given (aiken_parse).
bool misread_choice(const char *t, char want, bool after_choice, const aiken_words *words,
    char *reason, std::size_t room);

// Whether t is an ANSWER line misspelt: "Answer:", "ANSWER :", the Korean
// word for it; the reason then goes into reason.
bool misread_answer(const char *t, const aiken_words *words, char *reason, std::size_t room);

#endif
