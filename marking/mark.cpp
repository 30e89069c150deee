#include "marking/mark.h"

#include <cstring>

#include "console/catalogue.h"
#include "console/data_output.h"
#include "console/decimal.h"
#include "console/diagnostics.h"
#include "console/files.h"
#include "console/names.h"
#include "console/screen.h"
#include "encoding/bom.h"
#include "exits.h"
#include "marking/answer_file.h"
#include "marking/given.h"
#include "marking/key.h"
#include "marking/row.h"
#include "marking/summary.h"
#include "marking/texts.h"

namespace {

// A path the system opens, in CP949 or in UTF-8 (three bytes at most for
// each of its characters).
constexpr std::size_t NAME_ROOM = 3 * 4096 + 1;

unsigned char data[answer_file_room(AIKEN_QUESTIONS_MAX)];
unsigned char answers[AIKEN_QUESTIONS_MAX];
char name[NAME_ROOM];

// Why the file last read was left out: the line, 0 for the file as a
// whole, and the reason, in the user's language.
std::size_t fault_line;
const char *fault_reason;

// An instructor's text as a CSV field, in UTF-8 as the CSV is.
void add_utf8(const char *text)
{
	static char utf8[256];
	row_add_field(utf8, con_name_utf8(text, utf8, sizeof utf8));
}

// The name as a cell of the plain table, in the set of the instructor's
// texts, and no control character, which would move the columns.
std::size_t shown_name(const char *path)
{
	std::size_t len = con_name_report(path, name, sizeof name);
	for (std::size_t i = 0; i < len; i++)
		if ((unsigned char)name[i] < 0x20 || name[i] == 0x7F)
			name[i] = '?';
	return len;
}

// An answer's mark: right, wrong, or unanswered where the file ended.
char mark_of(unsigned char answer, unsigned char key)
{
	return verdict_letters[answer == 0 ? 2 : answer == key ? 0 : 1];
}

void write_header(std::size_t questions, mark_form form, const mark_columns &w)
{
	char d[CON_DECIMAL_MAX];
	if (form == MARK_CSV) {
		row_add(bom_utf8());
		add_utf8(con_text(mark_head_file));
		row_add(",");
		add_utf8(con_text(mark_head_right));
		row_add(",");
		add_utf8(con_text(mark_head_of));
		for (std::size_t q = 0; q < questions; q++) {
			row_add(",");
			row_add_number(q + 1);
		}
		row_add(",");
		add_utf8(con_text(mark_head_left_out));
	} else {
		row_add_left(con_text(mark_head_file), w.name);
		row_add("  ");
		row_add_left(con_text(mark_head_right), w.right);
		for (std::size_t q = 0; q < questions; q++) {
			con_decimal(q + 1, d);
			row_add_cell(d, w.question);
		}
	}
	row_end(form);
}

void write_row(const char *path, const mark_key &key, mark_form form, const mark_columns &w)
{
	std::size_t right = 0;
	for (std::size_t q = 0; q < key.questions; q++)
		right += answers[q] == key.answers[q];
	char mark[2] = {0, 0};
	if (form == MARK_CSV) {
		row_add_field(name, con_name_utf8(path, name, sizeof name));
		row_add(",");
		row_add_number(right);
		row_add(",");
		row_add_number(key.questions);
		for (std::size_t q = 0; q < key.questions; q++) {
			mark[0] = mark_of(answers[q], key.answers[q]);
			row_add(",");
			row_add(mark, 1);
		}
		row_add(",");
	} else {
		shown_name(path);
		row_add_left(name, w.name);
		char score[2 * CON_DECIMAL_MAX + 1];
		std::size_t n = con_decimal(right, score);
		score[n++] = '/';
		con_decimal(key.questions, score + n);
		row_add("  ");
		row_add_left(score, w.right);
		for (std::size_t q = 0; q < key.questions; q++) {
			mark[0] = mark_of(answers[q], key.answers[q]);
			row_add_cell(mark, w.question);
		}
	}
	row_end(form);
}

// A file left out still has its row, so that a spreadsheet lists every
// examinee given: no score, and why, where the CSV's last column has it.
void write_left_out(const char *path, std::size_t questions, mark_form form, const mark_columns &w)
{
	char why[1024], line[CON_DECIMAL_MAX];
	if (fault_line != 0) {
		con_decimal(fault_line, line);
		con_fill(why, sizeof why, con_text(mark_fault_at), line, fault_reason);
	} else
		con_fill(why, sizeof why, "%s", fault_reason);
	if (form == MARK_CSV) {
		row_add_field(name, con_name_utf8(path, name, sizeof name));
		for (std::size_t q = 0; q < questions + 3; q++)
			row_add(",");
		add_utf8(why);
	} else {
		shown_name(path);
		row_add_left(name, w.name);
		row_add("  ");
		char said[1024 + 64];
		con_fill(said, sizeof said, con_text(mark_left_out_row), why);
		row_add(said);
	}
	row_end(form);
}

// Reads and parses one answer file into answers, each within its
// question's choices; false once it has said on standard error why it is
// none.
bool read_answers(const char *path, const mark_key &key)
{
	const char *why;
	std::size_t len;
	std::size_t room = answer_file_room(key.questions);
	fault_line = 0;
	if (!sys_read_file(path, data, room, &len, &why)) {
		fault_reason = why;
		con_warn(path, why);
		return false;
	}
	answer_fault fault;
	if (answer_file_parse(data, len, key.questions, key.choices, answers, &fault))
		return true;
	fault_line = fault.line;
	fault_reason = con_text(fault.reason);
	con_warn_at(path, fault.line, fault.reason);
	return false;
}

// Every row's width known before the first is written: each name's
// columns, the score's, a count's and the summary's labels at most.
mark_columns widths(std::size_t questions, char *const *names, std::size_t count)
{
	mark_columns w = {con_report_columns(con_text(mark_head_file)),
	    con_report_columns(con_text(mark_head_right)), 1};
	char d[CON_DECIMAL_MAX];
	for (std::size_t i = 0; i < count; i++) {
		shown_name(names[i]);
		if (con_report_columns(name) > w.name)
			w.name = con_report_columns(name);
	}
	if (summary_label_width(count) > w.name)
		w.name = summary_label_width(count);
	if (2 * con_decimal(questions, d) + 1 > w.right)
		w.right = 2 * con_decimal(questions, d) + 1;
	w.question = con_decimal(questions, d);
	if (con_decimal(count, d) > w.question)
		w.question = con_decimal(count, d);
	return w;
}

// Returns the count of files left out; *examined, the answer files among
// names, the key and a file named again not counted.
std::size_t mark_files(const char *key_file, const mark_key &key, char *const *names,
    std::size_t count, mark_form form, std::size_t *examined)
{
	mark_columns w = {0, 0, 0};
	if (form == MARK_COLUMNS)
		w = widths(key.questions, names, count);
	summary_start(key);
	given_start(key_file);
	write_header(key.questions, form, w);
	std::size_t left_out = 0;
	*examined = 0;
	for (std::size_t i = 0; i < count; i++) {
		switch (given_check(names[i])) {
		case GIVEN_KEY: con_warn(names[i], mark_key_skipped); continue;
		case GIVEN_AGAIN: con_warn(names[i], mark_named_again); continue;
		case GIVEN_ANSWERS: break;
		}
		++*examined;
		if (!read_answers(names[i], key)) {
			write_left_out(names[i], key.questions, form, w);
			left_out++;
			continue;
		}
		write_row(names[i], key, form, w);
		summary_add(key, answers);
	}
	summary_write(key, form, w);
	return left_out;
}

void warn_left_out(std::size_t left_out, std::size_t count)
{
	char what[160], some[CON_DECIMAL_MAX], all[CON_DECIMAL_MAX];
	con_decimal(left_out, some);
	con_decimal(count, all);
	con_fill(what, sizeof what, con_text_plural(mark_left_out, count), some, all);
	con_warn_sentence(what);
}

} // namespace

int mark_run(const char *key_file, char *const *names, std::size_t count, mark_form form)
{
	static mark_key key;
	int status = key_read(key_file, &key);
	if (status != 0)
		return status;
	std::size_t examined;
	std::size_t left_out = mark_files(key_file, key, names, count, form, &examined);
	status = left_out == 0 ? 0 : EXIT_LEFT_OUT;
	// Marks that did not all reach the table or the CSV outrank the files
	// left out.
	const char *why;
	bool kept = con_flush_output(&why) == 0;
	if (!kept)
		con_warn(con_text(standard_output), why);
	status = exit_status(kept, status);
	// Once more after the rows, which a redirected table or CSV does not
	// show beside the messages.
	if (left_out != 0)
		warn_left_out(left_out, examined);
	return status;
}
