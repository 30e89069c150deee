// Data for a file or a program on standard output, such as the marks'
// table or CSV.
#ifndef CONSOLE_DATA_OUTPUT_H
#define CONSOLE_DATA_OUTPUT_H

#include <cstddef>

// Writes bytes to standard output as they are, never converted to a
// terminal's set, a '\n' as it is: data for a file or a program, such as
// UTF-8 with its own CR LF. Whatever con_put_line and the rest left before
// goes first.
void con_put_data(const char *bytes, std::size_t len);
// Writes bytes to standard output as con_put_data does, but each '\n' as it
// is: a file's own bytes, its line ends included.
void con_put_raw(const char *bytes, std::size_t len);
// Writes out standard output, con_put_data's bytes too: 0 when every
// write made for it since the start succeeded, else -1 with the reason of
// the last that failed.
int con_flush_output(const char **why);

#endif
