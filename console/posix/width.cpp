// The width question's glue: whether the terminal is asked, and then the
// terminal is read through the question's own reader.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "console/posix/native.h"
#include "console/posix/platform.h"
#include "console/posix/probe.h"
#include "console/posix/terminfo.h"
#include "console/posix/typed_ahead.h"

bool width_question_possible(bool converted, width_question *q)
{
	struct stat in, out;
	termios modes;
	return
	    // Only a screen draws the box; a file or a pipe gets the bytes.
	    isatty(1) &&
	    // The answer comes on standard input: it must be the same terminal.
	    isatty(0) && fstat(0, &in) == 0 && fstat(1, &out) == 0 && in.st_rdev == out.st_rdev &&
	    // In the background the question would stop the program (SIGTTOU,
	    // SIGTTIN), and the answer would go to the foreground's reader.
	    tcgetpgrp(0) == getpgrp() &&
	    // The answers are read as lines while the examinee's line edits as
	    // usual; a terminal set otherwise (stty -icanon, a caller's raw
	    // mode) is left in the modes it was given.
	    tcgetattr(0, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
	    // Texts not converted are not filled, whatever the answer.
	    converted &&
	    // A set that holds the box character in one byte draws it in one
	    // column, and one without it has nothing to measure.
	    (q->glyph_len = charset_box_glyph(q->glyph, sizeof q->glyph)) > 1 &&
	    // The entry says how to ask (u7) and how to put the line back
	    // (sc, rc, el), and any u6 is the one answer read, CSI row ; column
	    // R. TERM=dumb, unset or unknown has none of them.
	    terminfo_position_request(1, &q->seqs.ask, &q->seqs.save, &q->seqs.erase);
}

int width_question_ask(const width_question &q)
{
	return probe_char_columns(0, 1, q.glyph, q.glyph_len, q.seqs);
}

long read_after_question(stream *s, unsigned char *buf, std::size_t len)
{
	return ahead_read(fd_of(s), buf, len);
}
