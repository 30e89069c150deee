// Every text the marking writes, readable here in UTF-8; the build
// compiles a copy in CP949, as it does the quiz's texts.
#include "marking/texts.h"

// O and X as a Korean answer sheet marks them, each one column wide.
const char mark_head_file[] = N_("file");
const char mark_head_right[] = N_("right");
const char mark_head_of[] = N_("of");
const char verdict_letters[4] = "OX-";
// Under the rows, "12 files"; after them, "exam: 4 of 12 answer files:
// left out, named above", one sentence so that a translation orders it,
// its plural by the second count.
const plural_text mark_files_count = NP_("%s file", "%s files");
const plural_text mark_left_out = NP_("%s of %s answer file: left out, named above",
    "%s of %s answer files: left out, named above");
const char *const not_an_answer[6] = {
    nullptr,
    nullptr,
    N_("an answer line is a digit 1 to 2, as the quiz writes it"),
    N_("an answer line is a digit 1 to 3, as the quiz writes it"),
    N_("an answer line is a digit 1 to 4, as the quiz writes it"),
    N_("an answer line is a digit 1 to 5, as the quiz writes it"),
};
const char too_many_answers[] = N_("more answers than the key has questions");
const char answers_too_long[] = N_("more empty lines at the end than an answer file may have");
const char no_answer_line[] = N_("a question without an ANSWER line, which marking needs");
const char standard_output[] = N_("standard output");
