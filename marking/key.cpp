#include "marking/key.h"

#include <cstring>

#include "console/console.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// One byte more than a file may hold tells a file that is longer.
static unsigned char bytes[AIKEN_FILE_MAX + 1];
static aiken_sheet key_sheet;

// as ("read as the key (--mark's file): ", or nothing) and why, for the
// file's message.
static const char *said_as(const char *as, const char *why)
{
	static char said[1024];
	std::size_t n = std::strlen(as);
	std::memcpy(said, as, n);
	std::size_t len = std::strlen(why);
	if (len > sizeof said - 1 - n)
		len = sizeof said - 1 - n;
	std::memcpy(said + n, why, len);
	said[n + len] = '\0';
	return said;
}

static int load(const char *path, const char *as, std::size_t *len)
{
	const char *why;
	// One byte over the limit, so that the reader sees a file too long.
	if (con_read_file(path, bytes, sizeof bytes, len, &why) != 0) {
		con_warn(path, said_as(as, why));
		return EXIT_NO_FILE;
	}
	aiken_error err;
	if (!aiken_parse(bytes, *len, &key_sheet, &err)) {
		con_warn_at(path, err.line, said_as(as, err.reason));
		return EXIT_BAD_FILE;
	}
	for (std::size_t q = 0; q < key_sheet.count; q++)
		if (key_sheet.questions[q].answer == 0) {
			con_warn_at(path, key_sheet.questions[q].line, said_as(as, no_answer_line));
			return EXIT_BAD_FILE;
		}
	return 0;
}

int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **data,
    std::size_t *len)
{
	int status = load(path, "", len);
	if (status != 0)
		return status;
	*sheet = &key_sheet;
	*data = bytes;
	return 0;
}

int key_read(const char *path, mark_key *key)
{
	std::size_t len;
	int status = load(path, key_read_as, &len);
	if (status != 0)
		return status;
	for (std::size_t q = 0; q < key_sheet.count; q++) {
		const aiken_question &question = key_sheet.questions[q];
		key->answers[q] = (unsigned char)question.answer;
		key->choices[q] = (unsigned char)question.choice_count;
	}
	key->questions = key_sheet.count;
	return 0;
}
