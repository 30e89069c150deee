// What the examinee's screen is shown, on standard output. Texts are CP949
// bytes; a line end is a single '\n', shown as CR LF.
#ifndef CONSOLE_SCREEN_H
#define CONSOLE_SCREEN_H

#include <cstddef>

// Asks the terminal how wide it draws the box, where it can say, waiting
// a moment for the answer; call once, before the quiz's first screen. What
// is typed meanwhile is kept for the reads.
void con_ask_box_columns();

// Writes text and a line end to standard output. 0 once the text is
// taken for output, -1 when a write made for it failed.
int con_put_line(const char *text);
// Writes text and a line end as con_put_line does; where the screen is too
// narrow for it, broken at blanks, each further piece indented to stand
// under the first word after the line's prefix.
int con_put_wrapped(const char *text);
// The width of the screen, in the columns in which a line and its line
// end fit, as it is now; 0 for a file, a pipe or a width not known.
std::size_t con_screen_width();
// Writes text without a line end.
void con_put_text(const char *text);
// Clears the screen, if standard output is one.
void con_clear();

#endif
