#include "marking/summary.h"

#include <cstring>
#include <initializer_list>

#include "console/decimal.h"
#include "marking/texts.h"

namespace {

std::size_t files;
std::size_t rights[AIKEN_QUESTIONS_MAX];
// chosen[q][c]: the files that chose c at question q, 0 for none.
std::size_t chosen[AIKEN_QUESTIONS_MAX][MARK_CHOICES_MAX + 1];

// word, then n in digits, '\0' ended: "chose 3".
std::size_t label_of(char *out, const char *word, std::size_t n)
{
	std::size_t len = 0;
	while (word[len] != '\0') {
		out[len] = word[len];
		len++;
	}
	return len + con_decimal(n, out + len);
}

std::size_t files_label(std::size_t n, char *out)
{
	std::size_t len = con_decimal(n, out);
	const char *word = n == 1 ? mark_one_file_word : mark_files_word;
	std::memcpy(out + len, word, std::strlen(word) + 1);
	return len + std::strlen(word);
}

// One summary row: its label, then a cell a question, empty where cell
// gives (std::size_t)-1, a choice the question has not.
void write_row(const char *label, std::size_t len, const mark_key &key, mark_form form,
    const mark_columns &w, std::size_t (*cell)(std::size_t q, std::size_t arg), std::size_t arg)
{
	char d[CON_DECIMAL_MAX];
	if (form == MARK_CSV) {
		row_add(label, len);
		row_add(",,");
	} else {
		row_add_left(label, len, w.name);
		row_add_blanks(2 + w.right);
	}
	for (std::size_t q = 0; q < key.questions; q++) {
		std::size_t v = cell(q, arg);
		if (v == (std::size_t)-1)
			d[0] = '\0';
		else
			con_decimal(v, d);
		if (form == MARK_CSV) {
			row_add(",");
			row_add(d);
		} else
			row_add_cell(d, w.question);
	}
	// The CSV's last column, the reason a file was left out.
	if (form == MARK_CSV)
		row_add(",");
	row_end(form);
}

const mark_key *counted;

std::size_t right_count(std::size_t q, std::size_t)
{
	return rights[q];
}

std::size_t right_choice(std::size_t q, std::size_t)
{
	return counted->answers[q];
}

std::size_t choice_count(std::size_t q, std::size_t c)
{
	return c <= counted->choices[q] ? chosen[q][c] : (std::size_t)-1;
}

} // namespace

std::size_t summary_label_width(std::size_t n)
{
	char label[64];
	std::size_t width = files_label(n, label);
	for (const char *word : {mark_row_answer, mark_row_none})
		if (std::strlen(word) > width)
			width = std::strlen(word);
	std::size_t chose = label_of(label, mark_row_chose, MARK_CHOICES_MAX);
	return chose > width ? chose : width;
}

void summary_start(const mark_key &key)
{
	files = 0;
	for (std::size_t q = 0; q < key.questions; q++) {
		rights[q] = 0;
		for (std::size_t &c : chosen[q])
			c = 0;
	}
}

void summary_add(const mark_key &key, const unsigned char *answers)
{
	files++;
	for (std::size_t q = 0; q < key.questions; q++) {
		if (answers[q] == key.answers[q])
			rights[q]++;
		if (answers[q] <= MARK_CHOICES_MAX)
			chosen[q][answers[q]]++;
	}
}

void summary_write(const mark_key &key, mark_form form, const mark_columns &w)
{
	counted = &key;
	row_end(form);
	char label[64];
	write_row(label, files_label(files, label), key, form, w, right_count, 0);
	write_row(mark_row_answer, std::strlen(mark_row_answer), key, form, w, right_choice, 0);
	std::size_t most = 0;
	for (std::size_t q = 0; q < key.questions; q++)
		if (key.choices[q] > most)
			most = key.choices[q];
	for (std::size_t c = 1; c <= most; c++)
		write_row(label, label_of(label, mark_row_chose, c), key, form, w, choice_count, c);
	write_row(mark_row_none, std::strlen(mark_row_none), key, form, w, choice_count, 0);
}
