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
// A left-out file's row, the CSV's column for it, a fault's line; the key
// and a file named again among the answer files; the summary rows' labels;
// what begins a key's fault where the key may be an answer file.
extern const char mark_head_left_out[];
extern const char mark_left_out_row[];
extern const char mark_fault_at[];
extern const char mark_key_skipped[];
extern const char mark_named_again[];
extern const char mark_row_answer[];
extern const char mark_row_chose[];
extern const char mark_row_none[];
extern const char key_read_as[];
// By the question's count of choices, 2 to 5.
extern const char *const not_an_answer[6];
extern const char too_many_answers[];
extern const char answers_too_long[];
extern const char no_answer_line[];
extern const char standard_output[];

#endif
