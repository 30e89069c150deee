#include "marking/key.h"

#include <cstring>

#include "console/console.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// One byte more than a file may hold tells a file that is longer.
static unsigned char bytes[AIKEN_FILE_MAX + 1];
static aiken_sheet key_sheet;

// "read as the key (--mark's file): " and why, for the file's message.
static const char *as_the_key(const char *why)
{
	static char said[1024];
	std::size_t n = std::strlen(key_read_as);
	std::memcpy(said, key_read_as, n);
	std::size_t len = std::strlen(why);
	if (len > sizeof said - 1 - n)
		len = sizeof said - 1 - n;
	std::memcpy(said + n, why, len);
	said[n + len] = '\0';
	return said;
}

int key_read(const char *path, mark_key *key)
{
	const char *why;
	std::size_t len;
	// One byte over the limit, so that the reader sees a file too long.
	if (con_read_file(path, bytes, sizeof bytes, &len, &why) != 0) {
		con_warn(path, as_the_key(why));
		return EXIT_NO_FILE;
	}
	aiken_error err;
	if (!aiken_parse(bytes, len, &key_sheet, &err)) {
		con_warn_at(path, err.line, as_the_key(err.reason));
		return EXIT_BAD_FILE;
	}
	for (std::size_t q = 0; q < key_sheet.count; q++) {
		const aiken_question &question = key_sheet.questions[q];
		if (question.answer < 1 || question.answer > (int)AIKEN_CHOICES) {
			con_warn_at(path, question.line, as_the_key(no_answer_line));
			return EXIT_BAD_FILE;
		}
		key->answers[q] = (unsigned char)question.answer;
		key->choices[q] = (unsigned char)AIKEN_CHOICES;
	}
	key->questions = key_sheet.count;
	return 0;
}
