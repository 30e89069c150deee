#include "marking/key.h"

#include "console/console.h"
#include "question_file/aiken.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// One byte more than a file may hold tells a file that is longer.
static unsigned char bytes[AIKEN_FILE_MAX + 1];
static aiken_sheet key_sheet;

int key_read(const char *path, unsigned char *key, std::size_t *questions)
{
	const char *why;
	std::size_t len;
	// One byte over the limit, so that the reader sees a file too long.
	if (con_read_file(path, bytes, sizeof bytes, &len, &why) != 0) {
		con_warn(path, why);
		return EXIT_NO_FILE;
	}
	aiken_error err;
	if (!aiken_parse(bytes, len, &key_sheet, &err)) {
		con_warn_at_format(path, err.line, err.format, err.a, err.b);
		return EXIT_BAD_FILE;
	}
	for (std::size_t q = 0; q < key_sheet.count; q++) {
		if (key_sheet.questions[q].answer < 1 || key_sheet.questions[q].answer > 4) {
			con_warn_at(path, key_sheet.questions[q].line, no_answer_line);
			return EXIT_BAD_FILE;
		}
		key[q] = (unsigned char)key_sheet.questions[q].answer;
	}
	*questions = key_sheet.count;
	return 0;
}
