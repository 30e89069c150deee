// How wide a terminal draws a character whose width is its own setting,
// such as a box character: the terminal is asked where its cursor is,
// the character is written, and it is asked again. The answers come on the
// terminal's input, among whatever the examinee types, so what is typed
// meanwhile is kept, read by read, for the reader, and an answer that
// comes too late is taken out of the input.
#ifndef CONSOLE_PROBE_H
#define CONSOLE_PROBE_H

#include <cstddef>

#include "terminfo.h"

// How long the banner waits for the terminal's answer; one that takes
// longer is shown what a terminal that never answers is shown.
constexpr int PROBE_WAIT_MS = 500;
// How long, from the question, an answer still owed is awaited quietly:
// the terminal does not echo it, and the examinee's keys are shown by the
// reader as each line is read. A slow link's answer is thus never shown;
// one later than this is, as the terminal echoes it.
constexpr int PROBE_LATE_MS = 2500;

struct probe_seqs {
	terminfo_seq ask; // the request for the cursor's position
	terminfo_seq save; // saves the cursor's place
	terminfo_seq erase; // goes back there and erases the rest of the line
};

// Writes glyph where the cursor stands on out, asking before and after,
// then erases it, and returns the columns it took: 1 or 2, or 0 when the
// terminal did not say in time. What stood before the cursor stays. The
// terminal's modes are restored before it returns, or where an answer is
// still owed, once it has come, its time is over, or the program ends.
int probe_char_width(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs);

// Restores the terminal's modes if a probe has them changed; safe in a
// signal handler.
void probe_restore();

// Reads the terminal: first what was typed during the probe, handed over
// read by read as the terminal handed it over, then the terminal itself,
// with an answer that came late taken out.
long probe_read(int fd, unsigned char *buf, std::size_t len);

#endif
