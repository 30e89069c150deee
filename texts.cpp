// The program's own texts, readable here in UTF-8; the build compiles a
// copy in CP949, as it does the quiz's texts.
#include "texts.h"

#include "close_prompt.h"
#include "console/catalogue.h"

// In CP949 this Hangul syllable takes two bytes, so with the terminating null the literal's size
// is 3; in UTF-8 it takes three and the size is 4, which stops the build before texts in the wrong
// encoding reach the program.
static_assert(sizeof "답" == 3, "compile the CP949 copy of this file that the build writes");

// A const array at namespace scope is private to its file by default; the extern declarations in
// texts.h, included above, are what let other files link to these.
const char program_name[] = "exam";
const char close_prompt[] = EXAM_CLOSE_PROMPT;

// clang-format off
const char usage[] = N_(
    "usage: exam [-q file] [--answers=dir [--student-number]]\n"
    "       exam [--csv] --mark key file ...\n"
    "       exam --copy key > copy\n"
    "       exam --help | --version\n"
    "  -q file, --questions=file  ask the questions of file, written in the\n"
    "                             Aiken format, instead of the built-in ones\n"
    "  --answers=dir              save the answers in dir, in a new file named\n"
    "                             for the examinee's login name\n"
    "  --student-number           name that file for a student number, asked\n"
    "                             after the start prompt\n"
    "  --mark=key file ...        mark the answer files against key, a question\n"
    "                             file with an ANSWER line for every question\n"
    "  --csv                      write the marks as CSV, for a spreadsheet\n"
    "  --copy=key                 write the examinees' copy of key to standard\n"
    "                             output: each ANSWER line emptied, its line end\n"
    "                             kept, so that the line numbers match\n"
    "  --help                     show this help\n"
    "  --version                  show the name and the version\n");
// clang-format on
const char usage_unknown[] = N_("unknown option");
// N_ has to leave a string literal here, since a char array cannot be initialized from the result
// of a function call.
const char usage_no_operand[] = N_("the option needs a file");
const char usage_no_directory[] = N_("the option needs a directory");
const char usage_not_with_copy[] = N_("an option that --copy does not take");
const char usage_extra[] = N_("an argument that the program does not take");
const char usage_no_answer_files[] = N_("no answer file to mark");
const char usage_not_with_mark[] = N_("the quiz's option, which marking does not take");
const char usage_csv_alone[] = N_("an option of --mark, which is not given");
// --student-number only changes the name of the file that --answers saves, so without --answers it
// has nothing to act on.
const char usage_number_alone[] = N_("an option of --answers, which is not given");
// EXAM_VERSION must be a quoted string for the two literals to join. An array cannot be joined
// this way, so the name is repeated from program_name and the two must change together.
const char version[] = "exam " EXAM_VERSION;
