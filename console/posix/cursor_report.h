// The terminal's answers to the width question, as bytes: the cursor
// report CSI row ; column R, and the other replies ending in R that a
// terminal may send instead.
#ifndef CONSOLE_CURSOR_REPORT_H
#define CONSOLE_CURSOR_REPORT_H

#include <cstddef>

struct cursor_place {
	int row, column;
};

// The length of the cursor report that p[0, n) starts with, ESC [ row ;
// column R, and where it says the cursor is, in *at; 0 when it starts with
// none, *at as it was.
std::size_t cursor_report_len(const unsigned char *p, std::size_t n, cursor_place *at);
// The length of a reply ending in 'R' that p[0, n) starts with, CSI (ESC [
// or its 8-bit form) and parameter bytes, well-formed or not; 0 when none.
std::size_t terminal_reply_len(const unsigned char *p, std::size_t n);

#endif
