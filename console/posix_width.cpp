// The width question's glue: asked only where the terminal can answer,
// and then the terminal is read through the question's own reader.
#include <sys/stat.h>
#include <unistd.h>

#include "posix.h"
#include "probe.h"
#include "terminfo.h"

static long read_probed(stream *s, unsigned char *buf, std::size_t len)
{
	return probe_read(fd_of(s), buf, len);
}

static bool same_terminal(int in, int out)
{
	struct stat a, b;
	return isatty(in) && fstat(in, &a) == 0 && fstat(out, &b) == 0 && a.st_rdev == b.st_rdev &&
	    tcgetpgrp(in) == getpgrp();
}

// Asks the terminal on standard input and output how wide it draws a box
// character, glyph in its own set: 1 or 2 columns, 0 when it cannot say.
int probe_box(stream *in, const char *glyph, std::size_t len)
{
	probe_seqs seqs;
	if (!same_terminal(0, 1) ||
	    !terminfo_position_request(1, &seqs.ask, &seqs.save, &seqs.erase))
		return 0;
	in->read = read_probed;
	return probe_columns(0, 1, glyph, len, seqs);
}
