#include "marking/key.h"

#include "console/console.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// One byte more than a file may hold tells a file that is longer.
static unsigned char bytes[AIKEN_FILE_MAX + 1];
static aiken_sheet key_sheet;
// A question file's faults worded in the user's language.
static const aiken_words words = {con_text, con_report_from_cp949};

int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **data,
    std::size_t *len)
{
	const char *why;
	if (con_read_file(path, bytes, sizeof bytes, len, &why) != 0) {
		con_warn(path, why);
		return EXIT_NO_FILE;
	}
	aiken_error err;
	if (!aiken_parse(bytes, *len, &key_sheet, &err, &words)) {
		con_warn_at(path, err.line, err.reason);
		return EXIT_BAD_FILE;
	}
	for (std::size_t q = 0; q < key_sheet.count; q++)
		if (key_sheet.questions[q].answer == 0) {
			con_warn_at(path, key_sheet.questions[q].line, no_answer_line);
			return EXIT_BAD_FILE;
		}
	*sheet = &key_sheet;
	*data = bytes;
	return 0;
}

int key_read(const char *path, unsigned char *key, unsigned char *choices, std::size_t *questions)
{
	const aiken_sheet *sheet;
	const unsigned char *data;
	std::size_t len;
	int status = key_load(path, &sheet, &data, &len);
	if (status != 0)
		return status;
	for (std::size_t q = 0; q < sheet->count; q++) {
		key[q] = (unsigned char)sheet->questions[q].answer;
		choices[q] = (unsigned char)sheet->questions[q].choice_count;
	}
	*questions = sheet->count;
	return 0;
}
