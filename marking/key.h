// The key of a marking: a question file whose every question has an ANSWER
// line, read by the same reader as the quiz's own question file.
#ifndef QUIZ_KEY_H
#define QUIZ_KEY_H

#include <cstddef>

#include "question_file/aiken.h"

// A question's choices: two to five.
constexpr std::size_t MARK_CHOICES_MAX = 5;
static_assert(AIKEN_CHOICES <= MARK_CHOICES_MAX, "the counts have a row for every choice");

struct mark_key {
	std::size_t questions;
	unsigned char answers[AIKEN_QUESTIONS_MAX]; // the right choices, from 1
	unsigned char choices[AIKEN_QUESTIONS_MAX]; // each question's count of them
};

// Reads path's questions' answers and counts of choices into *key. 0, or
// the status of the end once it has said on standard error why the file
// is no key: the file, that it was read as the key (an answer file given
// first, with the key forgotten, is read so) and, for a fault in it, the
// line, a question without ANSWER included.
int key_read(const char *path, mark_key *key);

#endif
