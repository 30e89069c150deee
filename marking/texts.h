// Every text the marking writes: the table's and the faults of an answer
// file and of a key.
#ifndef MARKING_TEXTS_H
#define MARKING_TEXTS_H

#include "console/catalogue.h"

// The heads of the table's columns, the letters of an answer (right,
// wrong, unanswered), the counts of files; the faults of an answer file
// and of a key.
extern const char mark_head_file[];
extern const char mark_head_right[];
extern const char mark_head_of[];
extern const char verdict_letters[4];
extern const plural_text mark_files_count;
extern const plural_text mark_left_out;
// By the question's count of choices, 2 to 5.
extern const char *const not_an_answer[6];
extern const char too_many_answers[];
extern const char answers_too_long[];
extern const char no_answer_line[];
extern const char standard_output[];

#endif
