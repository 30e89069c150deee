// How wide a terminal draws a character whose width is its own setting,
// such as a box character: the terminal is asked where its cursor is,
// before and after the character is written. The answers come on its
// input, among what the examinee types, which are kept for the reader
// (typed_ahead.h); the answers' bytes are read in cursor_report.cpp.
#ifndef CONSOLE_PROBE_H
#define CONSOLE_PROBE_H

#include <cstddef>

#include "console/posix/terminfo.h"

// How long, from the question, the answer is awaited, the echo off: room
// for a slow link's 1.5 s, and a banner within 2 s where none comes.
constexpr int PROBE_WAIT_MS = 1700;

struct probe_seqs {
	terminfo_seq ask; // the request for the cursor's position
	terminfo_seq save; // saves the cursor's place
	terminfo_seq erase; // goes back there and erases the rest of the line
};

// Writes glyph at the cursor on out, asking before and after, awaits the
// answers, then erases it: the columns it took, 1 or 2, or 0 when the
// terminal did not say in time. Changes the terminal's modes and Ctrl+Z's
// action only while it waits; a Ctrl+Z meanwhile stops the program once
// the wait is over.
int probe_char_columns(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs);
// Gives the terminal back its modes if the wait has them changed, then
// erases the question if it stands; safe in a signal handler, at any end.
void probe_restore();

#endif
