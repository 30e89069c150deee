/*
 * Reads a question file into one static sheet and takes it as a key only when each question has an
 * answer. key_load hands out a pointer to that sheet, which the next load fills again, while
 * key_read copies the answers and counts into the caller's own key.
 */
#include "marking/key.h"

#include "console/catalogue.h"
#include "console/diagnostics.h"
#include "exits.h"
#include "marking/texts.h"
#include "question_file/load.h"

static aiken_sheet key_sheet;

// Reads path as the key, as (a text with "%s" for a fault's reason, or
// null) around each fault.
static int load(const char *path, const char *as, const unsigned char **data, std::size_t *len)
{
	if (int status = question_file_load(path, as, &key_sheet, data, len))
		return status;
	// Answers count from 1, so 0 is a question without one; the first such ends the load.
	for (std::size_t q = 0; q < key_sheet.count; q++)
		if (key_sheet.questions[q].answer == 0) {
			char said[1024];
			const char *why = con_text(no_answer_line);
			if (as != nullptr) {
				con_fill(said, sizeof said, con_text(as), why);
				why = said;
			}
			con_warn_at(path, key_sheet.questions[q].line, why);
			return EX_DATAERR;
		}
	return 0;
}

int key_load(const char *path, const aiken_sheet **sheet, const unsigned char **data,
    std::size_t *len)
{
	int status = load(path, nullptr, data, len);
	if (status != 0)
		return status;
	*sheet = &key_sheet;
	return 0;
}

int key_read(const char *path, mark_key *key)
{
	int status = load(path, key_read_as, nullptr, nullptr);
	if (status != 0)
		return status;
	// Nothing in *key is written before this point, so a failed load leaves it as it was.
	for (std::size_t q = 0; q < key_sheet.count; q++) {
		const aiken_question &question = key_sheet.questions[q];
		key->answers[q] = (unsigned char)question.answer;
		key->choices[q] = (unsigned char)question.choice_count;
	}
	key->questions = key_sheet.count;
	return 0;
}
