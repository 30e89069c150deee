// Every text the marking writes, readable here in UTF-8; the build
// compiles a copy in CP949, as it does the quiz's texts.
#include "marking/texts.h"

// O and X as a Korean answer sheet marks them, each one column wide.
const char mark_head_file[] = "file";
const char mark_head_right[] = "right";
const char mark_head_of[] = "of";
const char verdict_letters[4] = "OX-";
const char mark_files_word[] = " files";
const char mark_one_file_word[] = " file";
// After the rows: "exam: 4 of 12 answer files: left out, named above".
const char mark_left_out_of[] = " of ";
const char mark_answer_files_word[] = " answer files";
const char mark_answer_file_word[] = " answer file";
const char mark_left_out[] = "left out, named above";
const char mark_head_left_out[] = "left out";
const char mark_left_out_row[] = "left out: ";
const char mark_line_word[] = "line ";
const char mark_key_skipped[] = "the key (--mark's file), not marked as an answer file";
const char mark_named_again[] = "named again, marked once";
const char mark_row_answer[] = "answer";
const char mark_row_chose[] = "chose ";
const char mark_row_none[] = "no answer";
// A key's faults begin so where an answer file may be the key, forgotten.
#define KEY_READ_AS "read as the key (--mark's file): "
#define NO_ANSWER_LINE "a question without an ANSWER line, which marking needs"
const char key_read_as[] = KEY_READ_AS;
const char key_read_as_no_answer_line[] = KEY_READ_AS NO_ANSWER_LINE;
const char *const not_an_answer[6] = {
    nullptr,
    nullptr,
    "an answer line is a digit 1 to 2, as the quiz writes it",
    "an answer line is a digit 1 to 3, as the quiz writes it",
    "an answer line is a digit 1 to 4, as the quiz writes it",
    "an answer line is a digit 1 to 5, as the quiz writes it",
};
const char too_many_answers[] = "more answers than the key has questions";
const char answers_too_long[] = "more than 32 empty lines, the most an answer file may end in";
const char no_answer_line[] = NO_ANSWER_LINE;
const char standard_output[] = "standard output";
