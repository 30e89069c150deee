// The width question's glue: asked only where the terminal can answer,
// and then the terminal is read through the question's own reader.
#include <sys/stat.h>
#include <unistd.h>

#include "fd.h"
#include "posix.h"
#include "probe.h"
#include "terminfo.h"

static bool same_terminal(int in, int out)
{
	struct stat a, b;
	return isatty(in) && fstat(in, &a) == 0 && fstat(out, &b) == 0 && a.st_rdev == b.st_rdev &&
	    tcgetpgrp(in) == getpgrp();
}

bool width_question_possible(probe_seqs *seqs)
{
	return same_terminal(0, 1) &&
	    terminfo_position_request(1, &seqs->ask, &seqs->save, &seqs->erase);
}

int width_question_ask(const char *glyph, std::size_t len, const probe_seqs &seqs)
{
	return probe_char_width(0, 1, glyph, len, seqs);
}

long read_after_question(stream *s, unsigned char *buf, std::size_t len)
{
	return probe_read(fd_of(s), buf, len);
}
