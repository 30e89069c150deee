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
const char *const not_an_answer[6] = {
    nullptr,
    nullptr,
    "an answer line is a digit 1 to 2, as the quiz writes it",
    "an answer line is a digit 1 to 3, as the quiz writes it",
    "an answer line is a digit 1 to 4, as the quiz writes it",
    "an answer line is a digit 1 to 5, as the quiz writes it",
};
const char too_many_answers[] = "more answers than the key has questions";
const char answers_too_long[] = "more empty lines at the end than an answer file may have";
const char no_answer_line[] = "a question without an ANSWER line, which marking needs";
const char standard_output[] = "standard output";
