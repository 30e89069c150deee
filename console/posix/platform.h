// What the files of the POSIX backend offer the wiring of the standard
// streams in start.cpp: the terminal's character set, the width question
// and the ends of a run. None of them calls back into start.cpp.
#ifndef CONSOLE_POSIX_PLATFORM_H
#define CONSOLE_POSIX_PLATFORM_H

#include <cstddef>

#include "console/backend.h"
#include "console/posix/probe.h"

using write_hook = long (*)(stream *, const unsigned char *, std::size_t);

// The terminal's character set (charset.cpp). Takes the set from the
// locale and opens the conversion from CP949 to it; false where none can be
// had, and the texts then go as held. *korean: the set is CP949 or EUC-KR;
// *set: its name, UTF-8 for the C locale.
bool charset_open(bool *korean, const char **set);
// The box character ─ in the terminal's set, into glyph; its length, 0
// where the set has none.
std::size_t charset_box_glyph(char *glyph, std::size_t room);
// The writer for that terminal: as held, or converted with fillers, for a
// terminal that draws a box character box_columns columns wide (0: it has
// not said).
write_hook charset_writer(bool korean, int box_columns);

// The width question (width.cpp): what it writes, the box character
// ─ in the terminal's set, and the terminfo sequences around it.
struct width_question {
	char glyph[16];
	std::size_t glyph_len;
	probe_seqs seqs;
};
// Whether the terminal on standard input and output is asked how wide it
// draws the box character, and then what it is asked; converted: the
// texts are converted to the terminal's set (charset_open). Every condition
// for asking is in it.
bool width_question_possible(bool converted, width_question *q);
// How wide the terminal draws the glyph: 1 or 2 columns, 0 when it does
// not say.
int width_question_ask(const width_question &q);
// Standard input's reader once the question was asked: it hands over what
// was typed meanwhile, then the terminal's input.
long read_after_question(stream *s, unsigned char *buf, std::size_t len);

// The catalogue (catalogue.cpp), opened once the locale is set.
void catalogue_open();
// The writer of the instructor's texts in the locale's set (report.cpp).
write_hook report_writer();

// The ends of a run (ends.cpp): the signals that save the answers
// before the process ends by them.
void catch_ends(save_hook save);

#endif
