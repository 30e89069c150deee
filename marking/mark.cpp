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
#include "marking/key.h"
#include "marking/texts.h"
#include "question_file/aiken.h"

namespace {

// A path the system opens, in CP949 or in UTF-8 (three bytes at most for
// each of its characters), and a row of every question beside it.
constexpr std::size_t NAME_ROOM = 3 * 4096 + 1;
constexpr std::size_t ROW_ROOM = 2 * NAME_ROOM + 64 + 24 * AIKEN_QUESTIONS_MAX;

unsigned char data[answer_file_room(AIKEN_QUESTIONS_MAX)];
unsigned char answers[AIKEN_QUESTIONS_MAX];
unsigned char choices[AIKEN_QUESTIONS_MAX];
std::size_t rights[AIKEN_QUESTIONS_MAX];
char name[NAME_ROOM];
char row[ROW_ROOM];

// The row being written: its bytes so far.
std::size_t at;

void add(const char *s, std::size_t len)
{
	if (len > ROW_ROOM - 1 - at)
		len = ROW_ROOM - 1 - at;
	std::memcpy(row + at, s, len);
	at += len;
}

void add(const char *s)
{
	add(s, std::strlen(s));
}

void add_blanks(std::size_t n)
{
	while (n-- > 0)
		add(" ", 1);
}

void add_number(std::size_t v)
{
	char d[24];
	add(d, con_decimal(v, d));
}

// Text right-aligned in a column of width, after the blank between columns.
void add_cell(const char *s, std::size_t width)
{
	std::size_t len = std::strlen(s);
	add_blanks(1 + (width > len ? width - len : 0));
	add(s, len);
}

// Text left-aligned in a column width columns wide.
void add_left(const char *s, std::size_t width)
{
	std::size_t columns = con_report_columns(s);
	add(s);
	add_blanks(width > columns ? width - columns : 0);
}

// An instructor's text as a CSV field, in UTF-8 as the CSV is.
void add_utf8(const char *text)
{
	static char utf8[256];
	add(utf8, con_name_utf8(text, utf8, sizeof utf8));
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

// A CSV field, quoted where it holds a comma, a quote or a line end.
void add_field(const char *s, std::size_t len)
{
	bool quoted = false;
	for (std::size_t i = 0; i < len; i++)
		quoted |= s[i] == ',' || s[i] == '"' || s[i] == '\r' || s[i] == '\n';
	if (!quoted) {
		add(s, len);
		return;
	}
	add("\"", 1);
	for (std::size_t i = 0; i < len; i++) {
		add(s + i, 1);
		if (s[i] == '"')
			add("\"", 1);
	}
	add("\"", 1);
}

// "12 files", into out, which holds LABEL_ROOM bytes.
constexpr std::size_t LABEL_ROOM = 160;

void files_label(std::size_t files, char *out)
{
	char d[24];
	con_decimal(files, d);
	con_fill(out, LABEL_ROOM, con_text_plural(mark_files_count, files), d);
}

// An answer's mark: right, wrong, or unanswered where the file ended.
char mark_of(unsigned char answer, unsigned char key)
{
	return verdict_letters[answer == 0 ? 2 : answer == key ? 0 : 1];
}

struct columns {
	std::size_t name, right, question;
};

void end_row(mark_form form)
{
	if (form == MARK_CSV) {
		add("\n", 1);
		con_put_data(row, at);
	} else {
		row[at] = '\0';
		con_put_line(row);
	}
	at = 0;
}

void write_header(std::size_t questions, mark_form form, const columns &w)
{
	char d[24];
	if (form == MARK_CSV) {
		add(bom_utf8());
		add_utf8(con_text(mark_head_file));
		add(",");
		add_utf8(con_text(mark_head_right));
		add(",");
		add_utf8(con_text(mark_head_of));
		for (std::size_t q = 0; q < questions; q++) {
			add(",");
			add_number(q + 1);
		}
	} else {
		add_left(con_text(mark_head_file), w.name);
		add("  ");
		add_left(con_text(mark_head_right), w.right);
		for (std::size_t q = 0; q < questions; q++) {
			con_decimal(q + 1, d);
			add_cell(d, w.question);
		}
	}
	end_row(form);
}

void write_row(const char *path, const unsigned char *key, std::size_t questions, mark_form form,
    const columns &w)
{
	std::size_t right = 0;
	for (std::size_t q = 0; q < questions; q++)
		if (answers[q] == key[q]) {
			right++;
			rights[q]++;
		}
	char mark[2] = {0, 0};
	if (form == MARK_CSV) {
		add_field(name, con_name_utf8(path, name, sizeof name));
		add(",");
		add_number(right);
		add(",");
		add_number(questions);
		for (std::size_t q = 0; q < questions; q++) {
			mark[0] = mark_of(answers[q], key[q]);
			add(",");
			add(mark, 1);
		}
	} else {
		shown_name(path);
		add_left(name, w.name);
		char score[56];
		std::size_t n = con_decimal(right, score);
		score[n++] = '/';
		con_decimal(questions, score + n);
		add("  ");
		add_left(score, w.right);
		for (std::size_t q = 0; q < questions; q++) {
			mark[0] = mark_of(answers[q], key[q]);
			add_cell(mark, w.question);
		}
	}
	end_row(form);
}

void write_totals(std::size_t files, std::size_t questions, mark_form form, const columns &w)
{
	char label[LABEL_ROOM], d[24];
	files_label(files, label);
	if (form == MARK_CSV) {
		add_utf8(label);
		add(",,");
		for (std::size_t q = 0; q < questions; q++) {
			add(",");
			add_number(rights[q]);
		}
	} else {
		add_left(label, w.name);
		add("  ");
		add_blanks(w.right);
		for (std::size_t q = 0; q < questions; q++) {
			con_decimal(rights[q], d);
			add_cell(d, w.question);
		}
	}
	end_row(form);
}

// Reads and parses one answer file into answers; false once it has said
// on standard error why it is none.
bool read_answers(const char *path, std::size_t questions)
{
	const char *why;
	std::size_t len;
	std::size_t room = answer_file_room(questions);
	if (!sys_read_file(path, data, room, &len, &why)) {
		con_warn(path, why);
		return false;
	}
	answer_fault fault;
	if (answer_file_parse(data, len, questions, choices, answers, &fault))
		return true;
	con_warn_at(path, fault.line, fault.reason);
	return false;
}

// Returns the count of files left out.
std::size_t mark_files(const unsigned char *key, std::size_t questions, char *const *names,
    std::size_t count, mark_form form)
{
	columns w = {con_report_columns(con_text(mark_head_file)),
	    con_report_columns(con_text(mark_head_right)), 1};
	char d[LABEL_ROOM];
	// Every row's width known before the first is written: each name's
	// columns, the score's and a count's at most.
	if (form == MARK_COLUMNS) {
		for (std::size_t i = 0; i < count; i++) {
			shown_name(names[i]);
			std::size_t columns = con_report_columns(name);
			if (columns > w.name)
				w.name = columns;
		}
		files_label(count, d);
		if (con_report_columns(d) > w.name)
			w.name = con_report_columns(d);
		if (2 * con_decimal(questions, d) + 1 > w.right)
			w.right = 2 * con_decimal(questions, d) + 1;
		w.question = con_decimal(questions, d);
		if (con_decimal(count, d) > w.question)
			w.question = con_decimal(count, d);
	}
	for (std::size_t q = 0; q < questions; q++)
		rights[q] = 0;
	write_header(questions, form, w);
	std::size_t marked = 0;
	for (std::size_t i = 0; i < count; i++) {
		if (!read_answers(names[i], questions))
			continue;
		write_row(names[i], key, questions, form, w);
		marked++;
	}
	write_totals(marked, questions, form, w);
	return count - marked;
}

void warn_left_out(std::size_t left_out, std::size_t count)
{
	char what[LABEL_ROOM], some[24], all[24];
	con_decimal(left_out, some);
	con_decimal(count, all);
	con_fill(what, sizeof what, con_text_plural(mark_left_out, count), some, all);
	con_warn_sentence(what);
}

} // namespace

int mark_run(const char *key_file, char *const *names, std::size_t count, mark_form form)
{
	static unsigned char key[AIKEN_QUESTIONS_MAX];
	std::size_t questions = 0;
	int status = key_read(key_file, key, choices, &questions);
	if (status != 0)
		return status;
	std::size_t left_out = mark_files(key, questions, names, count, form);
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
		warn_left_out(left_out, count);
	return status;
}
