// The program's exit statuses, all of them: those of <sysexits.h> by its
// names, and the program's own beside them.
#ifndef EXITS_H
#define EXITS_H

#if defined(__has_include) && __has_include(<sysexits.h>)
#include <sysexits.h>
#else
// Where the system has no <sysexits.h> (mingw-w64), its names and values.
#define EX_USAGE 64 // a command line the program cannot take
#define EX_DATAERR 65 // a question file the program cannot ask or mark by
#define EX_NOINPUT 66 // a question file that cannot be read
#define EX_UNAVAILABLE 69 // a terminal that cannot be shown the texts
#define EX_CANTCREAT 73 // --answers' folder, where no answer file can be made
#endif

constexpr int EXIT_REFUSED = 1; // an answer outside its question's choices, or no number
constexpr int EXIT_LEFT_OUT = 3; // answer files that were none, left out

// Status 2 is decided here alone: an end at which the answers, or the
// marks, did not all reach their file takes it, whatever else ended the
// run. kept: they all did.
constexpr int exit_status(bool kept, int status)
{
	return kept ? status : 2;
}

#endif
