#include "console/posix/terminfo.h"

#include <cstdlib>
#include <cstring>

#include <curses.h>
#include <term.h>

namespace {

// For TERM unset or unknown: practically every terminal takes it.
const char ANSI_CLEAR[] = "\033[H\033[2J\033[3J";

// The length first, so that a write past the text leaves the object,
// where a sanitizer sees it.
struct sequence {
	std::size_t len;
	char text[1024]; // room for the padding of a slow entry
};

// The clear; the cursor position request, what saves the cursor's place,
// and what goes back there and erases the rest of the line, for finding
// how wide the terminal draws a character.
sequence clear_seq, request_seq, save_seq, erase_seq;
sequence *into;

int collect(int c)
{
	if (into->len < sizeof into->text)
		into->text[into->len++] = (char)c;
	return c;
}

bool usable(const char *cap)
{
	// NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark of no string
	return cap != nullptr && cap != (const char *)-1;
}

// Through tputs, as clear(1) does, so that padding is not written as text.
void put(sequence *s, const char *cap, int affected)
{
	into = s;
	tputs(cap, affected, collect);
}

void look_up(int fd)
{
	// Writable names: some curses take them without const.
	static char clear_name[] = "clear", e3_name[] = "E3", u6_name[] = "u6", u7_name[] = "u7",
	            sc_name[] = "sc", rc_name[] = "rc", el_name[] = "el";
	const char *term = std::getenv("TERM");
	int err;
	// With err given, setupterm reports failure there and prints nothing.
	if (term == nullptr || *term == '\0' || setupterm(term, fd, &err) != OK) {
		clear_seq.len = sizeof ANSI_CLEAR - 1;
		std::memcpy(clear_seq.text, ANSI_CLEAR, clear_seq.len);
		return;
	}
	const char *clear = tigetstr(clear_name), *e3 = tigetstr(e3_name);
	if (usable(clear)) {
		int affected = lines > 0 ? lines : 1;
		put(&clear_seq, clear, affected);
		if (usable(e3))
			put(&clear_seq, e3, affected);
	}
	// The answer is read in the one form that the xterm family, the Linux
	// console, screen and tmux give: CSI row ; column R.
	const char *u6 = tigetstr(u6_name), *u7 = tigetstr(u7_name);
	const char *sc = tigetstr(sc_name), *rc = tigetstr(rc_name), *el = tigetstr(el_name);
	if (usable(u7) && usable(sc) && usable(rc) && usable(el) &&
	    (!usable(u6) || std::strcmp(u6, "\033[%i%d;%dR") == 0)) {
		put(&request_seq, u7, 1);
		put(&save_seq, sc, 1);
		put(&erase_seq, rc, 1);
		put(&erase_seq, el, 1);
	}
	del_curterm(cur_term);
}

void look_up_once(int fd)
{
	static bool looked_up;
	if (!looked_up) {
		look_up(fd);
		looked_up = true;
	}
}

} // namespace

const char *terminfo_clear(int fd, std::size_t *len)
{
	look_up_once(fd);
	*len = clear_seq.len;
	return clear_seq.text;
}

bool terminfo_position_request(int fd, terminfo_seq *ask, terminfo_seq *save, terminfo_seq *erase)
{
	look_up_once(fd);
	*ask = {request_seq.text, request_seq.len};
	*save = {save_seq.text, save_seq.len};
	*erase = {erase_seq.text, erase_seq.len};
	return request_seq.len > 0 && request_seq.len < sizeof request_seq.text &&
	    save_seq.len < sizeof save_seq.text && erase_seq.len < sizeof erase_seq.text;
}
