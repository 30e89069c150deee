// Breaking a line for a screen narrower than it: at its last blank before
// the right edge, the rest on the next row, under the text after the
// line's prefix (":> 2. ", ":> - 1. "), so that no word is split. Widths
// are the columns CP949 gives a text, one for each byte: every display
// keeps them, drawing a two-byte character two columns wide or giving it
// a filler.
#ifndef CONSOLE_WRAP_H
#define CONSOLE_WRAP_H

#include <cstddef>

struct wrap_row {
	std::size_t indent; // blanks before the row's text
	std::size_t start, len; // the row's text: text[start, start + len)
};

// More than any line of the quiz can need; the last row takes the rest.
constexpr std::size_t WRAP_ROWS = 64;

// Breaks text for a screen width columns wide, 0 for one of no known
// width, into rows; returns their count. The blank at a break is dropped.
std::size_t wrap_text(const char *text, std::size_t width, wrap_row (&rows)[WRAP_ROWS]);

#endif
