#include "marking/key.h"

#include "console/diagnostics.h"
#include "exits.h"
#include "marking/texts.h"
#include "question_file/load.h"

static aiken_sheet key_sheet;

int key_read(const char *path, unsigned char *key, std::size_t *questions)
{
	if (int status = question_file_load(path, &key_sheet))
		return status;
	for (std::size_t q = 0; q < key_sheet.count; q++) {
		if (key_sheet.questions[q].answer < 1 || key_sheet.questions[q].answer > 4) {
			con_warn_at(path, key_sheet.questions[q].line, no_answer_line);
			return EX_DATAERR;
		}
		key[q] = (unsigned char)key_sheet.questions[q].answer;
	}
	*questions = key_sheet.count;
	return 0;
}
