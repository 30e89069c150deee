#include "marking/row.h"

#include <cstring>

#include "console/catalogue.h"
#include "console/data_output.h"
#include "console/decimal.h"
#include "console/screen.h"
#include "question_file/aiken.h"

namespace {

// Two names (a path the system opens, in CP949 or in UTF-8, three bytes at
// most for each of its characters), a reason and every question's cell.
constexpr std::size_t ROW_ROOM = 2 * (3 * 4096 + 1) + 1024 + 24 * AIKEN_QUESTIONS_MAX;

char row[ROW_ROOM];
// The row's bytes so far.
std::size_t at;

} // namespace

void row_add(const char *s, std::size_t len)
{
	if (len > ROW_ROOM - 3 - at)
		len = ROW_ROOM - 3 - at;
	std::memcpy(row + at, s, len);
	at += len;
}

void row_add(const char *s)
{
	row_add(s, std::strlen(s));
}

void row_add_blanks(std::size_t n)
{
	while (n-- > 0)
		row_add(" ", 1);
}

void row_add_number(std::size_t v)
{
	char d[CON_DECIMAL_MAX];
	row_add(d, con_decimal(v, d));
}

void row_add_cell(const char *s, std::size_t width)
{
	std::size_t len = std::strlen(s);
	row_add_blanks(1 + (width > len ? width - len : 0));
	row_add(s, len);
}

void row_add_left(const char *s, std::size_t width)
{
	std::size_t columns = con_report_columns(s);
	row_add(s);
	row_add_blanks(width > columns ? width - columns : 0);
}

void row_add_field(const char *s, std::size_t len)
{
	bool quoted = false;
	for (std::size_t i = 0; i < len; i++)
		quoted |= s[i] == ',' || s[i] == '"' || s[i] == '\r' || s[i] == '\n';
	if (!quoted) {
		row_add(s, len);
		return;
	}
	row_add("\"", 1);
	for (std::size_t i = 0; i < len; i++) {
		row_add(s + i, 1);
		if (s[i] == '"')
			row_add("\"", 1);
	}
	row_add("\"", 1);
}

void row_end(mark_form form)
{
	// Room for the line end is kept by row_add.
	if (form == MARK_CSV) {
		row[at++] = '\r';
		row[at++] = '\n';
		con_put_data(row, at);
	} else {
		row[at] = '\0';
		con_put_line(row);
	}
	at = 0;
}
