// One row of the marks being put together, a cell at a time, and written
// as a line of the plain table or of the CSV.
#ifndef MARKING_ROW_H
#define MARKING_ROW_H

#include <cstddef>

#include "marking/mark.h"
#include "question_file/aiken.h"

// The plain table's widths: the names', the scores', each question's.
struct mark_columns {
	std::size_t name, right, question;
};

void row_add(const char *s, std::size_t len);
void row_add(const char *s);
void row_add_blanks(std::size_t n);
void row_add_number(std::size_t v);
// Text right-aligned in a column of width, after the blank between columns.
void row_add_cell(const char *s, std::size_t width);
// An instructor's text left-aligned in a column width columns wide.
void row_add_left(const char *s, std::size_t width);
// A CSV field, quoted where it holds a comma, a quote or a line end.
void row_add_field(const char *s, std::size_t len);
// Writes the row and starts the next: a CSV row as UTF-8 data and CR LF,
// a table's as a line of the program's texts.
void row_end(mark_form form);

#endif
