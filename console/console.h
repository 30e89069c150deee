// The console, file and process services the quiz is built on. Texts are
// CP949 bytes; a line end is a single '\n', stored and shown as CR LF.
#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

#include <cstddef>
#include <cstdint>

#include "console/catalogue.h"

struct stream;

constexpr int CON_EOF = -1;

// Sets up the standard streams; call first. Warnings then begin with the
// program's name. Returning from main writes out every open stream, as
// con_exit does. False, once it has said why, where standard output is a
// terminal that cannot be shown the texts.
bool con_start(const char *program);

// Writes text and a line end to standard output. 0 once the text is
// taken for output, -1 when a write made for it failed.
int con_put_line(const char *text);
// Writes text and a line end as con_put_line does; where the screen is too
// narrow for it, broken at blanks, each further piece indented to stand
// under the first word after the line's marks.
int con_put_wrapped(const char *text);
// The width of the screen, in the columns in which a line and its line
// end fit, as it is now; 0 for a file, a pipe or a width not known.
std::size_t con_screen_width();
// Writes text without a line end.
void con_put_text(const char *text);
// Writes text without a line end to standard error.
void con_put_error(const char *text);
// Writes "program: what: why" and a line end to standard error, why
// looked up in the catalogue.
void con_warn(const char *what, const char *why);

// Writes "program: what:line: why", or with line 0 "program: what: why",
// and a line end to standard error.
void con_warn_at(const char *what, std::size_t line, const char *why);

// The next byte of standard input, or CON_EOF.
int con_get_char();
// The next byte of standard input if the read that brought the last one
// brought it too, else CON_EOF: it never waits for input.
int con_get_char_buffered();
// Reads a decimal number into *target; 1 when one was stored, else 0.
int con_get_number(std::int32_t *target);
// a to z become A to Z; every other value comes back as it was.
int con_upper(int c);

void con_clear();
void con_pause(unsigned ms);

// Writes bytes to standard output as they are, never converted to a
// terminal's set, each '\n' as CR LF: data for a file or a program, such
// as UTF-8. Whatever con_put_line and the rest left before goes first.
void con_put_data(const char *bytes, std::size_t len);
// Writes bytes to standard output as con_put_data does, but each '\n' as it
// is: a file's own bytes, its line ends included.
void con_put_raw(const char *bytes, std::size_t len);
// Writes out standard output, con_put_data's bytes too: 0 when every
// write made for it since the start succeeded, else -1 with the reason of
// the last that failed.
int con_flush_output(const char **why);
// A file's name as con_arguments hands it over (UTF-8 on POSIX, CP949 on
// Windows), into out, which holds room bytes, '\0' ended: in CP949
// for a text of the program's, or in UTF-8 for data. A character that the
// set lacks, or a byte that is none, becomes '?' (in UTF-8, U+FFFD). Returns
// the length; a name too long for out is cut at a whole character.
std::size_t con_name_text(const char *name, char *out, std::size_t room);
std::size_t con_name_utf8(const char *name, char *out, std::size_t room);

// Creates or empties the file for writing in text mode. On failure,
// returns null and points *why at the system's reason.
stream *con_open_write(const char *name, const char **why);
// Writes v in decimal digits and a NUL into out, which holds
// CON_DECIMAL_MAX bytes; the count of digits.
constexpr std::size_t CON_DECIMAL_MAX = 21;
std::size_t con_decimal(std::uint64_t v, char *out);
// Adds the decimal value, then text, to the file's buffer.
void con_print_int(stream *f, std::int32_t value, const char *text);
// Writes out the file and closes it: 0, or -1 with *why when the answers
// did not all reach it.
int con_close(stream *f, const char **why);

// The program's arguments, in place of main's, as con_read_file takes a
// path: in CP949 on Windows, whatever its code page, as given elsewhere.
void con_arguments(int *argc, char ***argv);
// Reads the whole file name into buf, which holds size bytes: 0, with its
// length in *len, or -1 with the system's reason in *why (a missing path, a
// directory, no permission). A file longer than size gives *len == size.
int con_read_file(const char *name, unsigned char *buf, std::size_t size, std::size_t *len,
    const char **why);

// Where the console is a window of the program's own, which closes as the
// program ends (a Windows program started from Explorer or a shortcut),
// an end with a status other than 0 shows prompt once the answers are
// written, and waits for Enter, so that its message can be read.
void con_keep_window(const char *prompt);

// The status of an end at which a file's data could not all be written.
constexpr int CON_EXIT_LOST = 2;

// Writes out every open stream, then ends the process with status; when
// the file's data does not all reach it, says why and ends with
// CON_EXIT_LOST instead.
[[noreturn]] void con_exit(int status);

#endif
