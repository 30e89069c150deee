// The key of a marking: a question file whose every question has an ANSWER
// line, read by the same reader as the quiz's own question file.
#ifndef MARKING_KEY_H
#define MARKING_KEY_H

#include <cstddef>

// Reads path's questions' answers, 1 to 4, into key[0, *questions), which
// holds AIKEN_QUESTIONS_MAX. 0, or the status of the end once it has said
// on standard error why the file is no key: the file and, for a fault in
// it, the line, a question without ANSWER included.
int key_read(const char *path, unsigned char *key, std::size_t *questions);

#endif
