#include "terminfo.h"

#include <cstdlib>
#include <cstring>

#include <curses.h>
#include <term.h>

namespace {

// For TERM unset or unknown: practically every terminal takes it.
const char ANSI_CLEAR[] = "\033[H\033[2J\033[3J";

char seq[1024]; // room for the padding of a slow entry
std::size_t seq_len;

int collect(int c)
{
	if (seq_len < sizeof seq)
		seq[seq_len++] = (char)c;
	return c;
}

bool usable(const char *cap)
{
	// NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark of no string
	return cap != nullptr && cap != (const char *)-1;
}

void look_up(int fd)
{
	// Writable names: some curses take them without const.
	static char clear_name[] = "clear", e3_name[] = "E3";
	const char *term = std::getenv("TERM");
	int err;
	// With err given, setupterm reports failure there and prints nothing.
	if (term == nullptr || *term == '\0' || setupterm(term, fd, &err) != OK) {
		seq_len = sizeof ANSI_CLEAR - 1;
		std::memcpy(seq, ANSI_CLEAR, seq_len);
		return;
	}
	const char *clear = tigetstr(clear_name), *e3 = tigetstr(e3_name);
	// Through tputs, as clear(1) does, so that padding is not written as text.
	if (usable(clear)) {
		int affected = lines > 0 ? lines : 1;
		tputs(clear, affected, collect);
		if (usable(e3))
			tputs(e3, affected, collect);
	}
	del_curterm(cur_term);
}

} // namespace

const char *terminfo_clear(int fd, std::size_t *len)
{
	static bool looked_up;
	if (!looked_up) {
		look_up(fd);
		looked_up = true;
	}
	*len = seq_len;
	return seq;
}
