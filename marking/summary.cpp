/*
 * Tallies marked answer files question by question and writes the totals as rows under the
 * examinees'. The counters are shared by the whole file, so summary_start must clear them before
 * the first summary_add, and summary_write comes after the last. Each total row goes through
 * write_row, which takes a small function giving the value for a question, so the table and the
 * CSV share one loop.
 */
#include "marking/summary.h"

#include <initializer_list>

#include "console/catalogue.h"
#include "console/decimal.h"
#include "console/names.h"
#include "marking/texts.h"

namespace {

std::size_t files;
std::size_t rights[AIKEN_QUESTIONS_MAX];
// chosen[q][c]: the files that chose c at question q, 0 for none.
std::size_t chosen[AIKEN_QUESTIONS_MAX][MARK_CHOICES_MAX + 1];

constexpr std::size_t LABEL_ROOM = 160;

// "chose 3", the label of the files that chose choice c, into out.
void chose_label(std::size_t c, char *out)
{
	char d[CON_DECIMAL_MAX];
	con_decimal(c, d);
	con_fill(out, LABEL_ROOM, con_text(mark_row_chose), d);
}

// "12 files", into out.
void files_label(std::size_t n, char *out)
{
	char d[CON_DECIMAL_MAX];
	con_decimal(n, d);
	con_fill(out, LABEL_ROOM, con_text_plural(mark_files_count, n), d);
}

// One summary row: its label, then a cell a question, empty where cell
// gives (std::size_t)-1, a choice the question has not.
void write_row(const char *label, const mark_key &key, mark_form form, const mark_columns &w,
    std::size_t (*cell)(std::size_t q, std::size_t arg), std::size_t arg)
{
	char d[CON_DECIMAL_MAX];
	if (form == MARK_CSV) {
		static char utf8[LABEL_ROOM * 2];
		row_add_field(utf8, con_name_utf8(label, utf8, sizeof utf8));
		// Leaves the score and "of" columns empty; each question's cell then brings its own comma,
		// so the counts stand under the question numbers.
		row_add(",,");
	} else {
		row_add_left(label, w.name);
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

// The key that right_choice and choice_count read, as a cell function is passed only two numbers.
// summary_write sets it before any row is written.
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
	// With three choices, c = 4 gives an empty cell and not a 0; c = 0, no answer, passes for
	// every question.
	return c <= counted->choices[q] ? chosen[q][c] : (std::size_t)-1;
}

} // namespace

std::size_t summary_label_width(std::size_t n)
{
	char label[LABEL_ROOM];
	files_label(n, label);
	std::size_t width = con_report_columns(label);
	for (const char *word : {mark_row_answer, mark_row_none})
		if (con_report_columns(con_text(word)) > width)
			width = con_report_columns(con_text(word));
	chose_label(MARK_CHOICES_MAX, label);
	return con_report_columns(label) > width ? con_report_columns(label) : width;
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
		// Keeps the index within chosen's last dimension, which has MARK_CHOICES_MAX + 1 places.
		if (answers[q] <= MARK_CHOICES_MAX)
			chosen[q][answers[q]]++;
	}
}

void summary_write(const mark_key &key, mark_form form, const mark_columns &w)
{
	counted = &key;
	// Nothing has been added since the last row ended, so this writes the empty row.
	row_end(form);
	char label[LABEL_ROOM];
	files_label(files, label);
	write_row(label, key, form, w, right_count, 0);
	write_row(con_text(mark_row_answer), key, form, w, right_choice, 0);
	std::size_t most = 0;
	for (std::size_t q = 0; q < key.questions; q++)
		if (key.choices[q] > most)
			most = key.choices[q];
	// Runs to the largest count of choices: with questions of 3 and 5 choices, five rows are
	// written.
	for (std::size_t c = 1; c <= most; c++) {
		chose_label(c, label);
		write_row(label, key, form, w, choice_count, c);
	}
	write_row(con_text(mark_row_none), key, form, w, choice_count, 0);
}
