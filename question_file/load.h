// A question file read from its path and parsed, for the quiz and the
// marking alike; the reader itself (aiken.h) knows no file.
#ifndef QUESTION_FILE_LOAD_H
#define QUESTION_FILE_LOAD_H

#include <cstddef>

#include "question_file/aiken.h"

// Reads the file path and parses it into *sheet: 0, or, once it has said
// on standard error why, naming the file and any line at fault, the reason
// put in as (a text with "%s" for it, or null), the status: EX_NOINPUT where it cannot
// be read, EX_DATAERR where it is no question file. Where bytes is not
// null, *bytes and *len are the file's bytes as read, until the next load.
int question_file_load(const char *path, const char *as, aiken_sheet *sheet,
    const unsigned char **bytes, std::size_t *len);

#endif
