// The key of a marking: a question file whose every question has an ANSWER
// line, read by the same reader as the quiz's own question file.
#ifndef MARKING_KEY_H
#define MARKING_KEY_H

#include <cstddef>

#include "question_file/aiken.h"

// A question's choices: two to five.
constexpr std::size_t MARK_CHOICES_MAX = 5;
static_assert(AIKEN_CHOICES_MAX <= MARK_CHOICES_MAX, "the counts have a row for every choice");

struct mark_key {
	std::size_t questions;
	unsigned char answers[AIKEN_QUESTIONS_MAX]; // the right choices, from 1
	unsigned char choices[AIKEN_QUESTIONS_MAX]; // each question's count of them, 2 to 5
};

// Reads path into *sheet, its bytes into *bytes and *len: 0, or the status
// of the end once it has said on standard error why the file is no key:
// the file and, for a fault in it, the line, a question without ANSWER
// included.
int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **bytes,
    std::size_t *len);

// Reads path's questions' answers, 1 to the count of their choices, and
// those counts into *key. 0, or the status as key_load, its message saying
// too that the file was read as the key (an answer file given first, with
// the key forgotten, is read so).
int key_read(const char *path, mark_key *key);

#endif
