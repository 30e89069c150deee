// How wide a terminal draws a character whose width is its own setting,
// such as a box character: the character is written once and the terminal
// is asked where its cursor went. The answer comes on the terminal's
// input, among whatever the examinee types, so what is typed meanwhile is
// kept, in order, for the reader, and an answer that comes too late is
// taken out of the input.
#ifndef CONSOLE_PROBE_H
#define CONSOLE_PROBE_H

#include <cstddef>

#include "terminfo.h"

// How long a terminal may take to answer; one that takes longer is shown
// what a terminal that never answers is shown.
constexpr int PROBE_WAIT_MS = 500;

// Writes glyph on its own at the start of the line on out, asks, erases the
// line, and returns the columns the glyph took: 1 or 2, or 0 when the
// terminal did not say. The terminal's modes are restored before it returns.
int probe_columns(int in, int out, const char *glyph, std::size_t glyph_len,
    const terminfo_seq &ask, const terminfo_seq &erase);

// Restores the terminal's modes if a probe has them changed; safe in a
// signal handler.
void probe_restore();

// Reads the terminal: first what was typed during the probe, then the
// terminal itself, with an answer that came late taken out.
long probe_read(int fd, unsigned char *buf, std::size_t len);

#endif
