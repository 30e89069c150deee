// Marking the answer files that the quiz wrote against a key, a question
// file whose ANSWER lines hold the right choices: one row a file, then the
// count of files and how many got each question right.
#ifndef MARKING_MARK_H
#define MARKING_MARK_H

#include <cstddef>

// How the rows are written: plain columns aligned for a terminal, or CSV
// (RFC 4180) in UTF-8 with a byte order mark, for a spreadsheet.
enum mark_form { MARK_COLUMNS, MARK_CSV };

// Marks names[0, count) against the question file key: the rows on
// standard output, each fault on standard error. Returns the status: 0,
// the question file's (EX_NOINPUT, EX_DATAERR), or EXIT_LEFT_OUT where
// some answer files were none, named on standard error and left out.
int mark_run(const char *key, char *const *names, std::size_t count, mark_form form);

#endif
