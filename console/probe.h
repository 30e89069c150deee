// How wide a terminal draws a character whose width is its own setting,
// such as a box character: the terminal is asked where its cursor is,
// the character is written, and it is asked again. The answers come on the
// terminal's input, among whatever the examinee types, so what is typed
// meanwhile is kept for the reader, and an answer that comes after the
// wait is taken out of the input.
#ifndef CONSOLE_PROBE_H
#define CONSOLE_PROBE_H

#include <cstddef>

#include "terminfo.h"

// How long, from the question, the answer is awaited with the terminal's
// echo off: long enough for a slow link's 1.5 s, short enough that a
// terminal that never answers shows the banner within 2 s.
constexpr int PROBE_WAIT_MS = 1700;

struct probe_seqs {
	terminfo_seq ask; // the request for the cursor's position
	terminfo_seq save; // saves the cursor's place
	terminfo_seq erase; // goes back there and erases the rest of the line
};

// Writes glyph where the cursor stands on out, asking before and after,
// waits for the answers, then erases it: the columns it took, 1 or 2, or
// 0 when the terminal did not say in time. Changes the terminal's modes
// and the stop signal's action only while it waits; both are as they were
// when it returns.
int probe_char_width(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs);

// Gives the terminal back the modes it had, if the wait has them changed;
// safe in a signal handler.
void probe_restore();

// Reads the terminal: first what was typed during the wait, read by read
// as the terminal handed it over, then the terminal itself, with any
// answer that came late taken out.
long probe_read(int fd, unsigned char *buf, std::size_t len);

#endif
