// What the files of the POSIX backend share: a stream's descriptor, the
// plain write, the terminal's writer, the width question and the ends.
#ifndef CONSOLE_POSIX_H
#define CONSOLE_POSIX_H

#include <cstddef>

#include "backend.h"

inline int fd_of(const stream *s)
{
	return (int)s->handle;
}

using write_hook = long (*)(stream *, const unsigned char *, std::size_t);

long write_fd(stream *s, const unsigned char *buf, std::size_t len);

// The character set of the terminal on standard output (posix_charset.cpp):
// how standard output shows there, as held or converted, having asked
// the terminal how wide it draws a box character where it can.
write_hook terminal_writer(stream *in);

// The width question (posix_width.cpp): how wide the terminal on standard
// input and output draws glyph, a box character in its own set: 1 or 2
// columns, 0 when it cannot say. Input then goes through the question's
// reader, which hands over what was typed meanwhile.
int probe_box(stream *in, const char *glyph, std::size_t len);

// The ends of a run (posix_ends.cpp): the signals that write out the
// answers through write_out before the process ends by them.
void catch_ends(write_out_hook write_out);

#endif
