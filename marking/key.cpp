#include "marking/key.h"

#include "console/diagnostics.h"
#include "exits.h"
#include "marking/texts.h"
#include "question_file/load.h"

static aiken_sheet key_sheet;

int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **data,
    std::size_t *len)
{
	if (int status = question_file_load(path, &key_sheet, data, len))
		return status;
	for (std::size_t q = 0; q < key_sheet.count; q++)
		if (key_sheet.questions[q].answer == 0) {
			con_warn_at(path, key_sheet.questions[q].line, no_answer_line);
			return EX_DATAERR;
		}
	*sheet = &key_sheet;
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
