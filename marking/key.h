// The key of a marking: a question file whose every question has an ANSWER
// line, read by the same reader as the quiz's own question file.
#ifndef MARKING_KEY_H
#define MARKING_KEY_H

#include <cstddef>

#include "question_file/aiken.h"

// Reads path into *sheet, its bytes into *bytes and *len: 0, or the status
// of the end once it has said on standard error why the file is no key:
// the file and, for a fault in it, the line, a question without ANSWER
// included.
int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **bytes,
    std::size_t *len);

// Reads path's questions' answers, 1 to the count of their choices, into
// key[0, *questions) and those counts into choices[0, *questions), each
// holding AIKEN_QUESTIONS_MAX; 0 or the status as key_load.
int key_read(const char *path, unsigned char *key, unsigned char *choices, std::size_t *questions);

#endif
