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
// A left-out file's reason in its row ("left out: line 3: ..."), the
// CSV's column that holds it.
const char mark_head_left_out[] = N_("left out");
const char mark_left_out_row[] = N_("left out: %s");
const char mark_fault_at[] = N_("line %1$s: %2$s");
const char mark_key_skipped[] = N_("the key (--mark's file), not marked as an answer file");
const char mark_named_again[] = N_("named again, marked once");
// The summary rows' labels; "chose 3", the files that chose choice 3.
const char mark_row_answer[] = N_("answer");
const char mark_row_chose[] = N_("chose %s");
const char mark_row_none[] = N_("no answer");
// A key's fault, put in, where an answer file may be the key, forgotten.
const char key_read_as[] = N_("read as the key (--mark's file): %s");
const char *const not_an_answer[6] = {
    nullptr,
    nullptr,
    N_("an answer line is a digit 1 to 2, as the quiz writes it"),
    N_("an answer line is a digit 1 to 3, as the quiz writes it"),
    N_("an answer line is a digit 1 to 4, as the quiz writes it"),
    N_("an answer line is a digit 1 to 5, as the quiz writes it"),
};
const char too_many_answers[] = N_("more answers than the key has questions");
const char answers_too_long[] = N_("more than 32 empty lines, the most an answer file may end in");
const char no_answer_line[] = N_("a question without an ANSWER line, which marking needs");
const char standard_output[] = N_("standard output");
