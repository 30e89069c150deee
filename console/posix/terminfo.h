// How the POSIX backend clears a terminal, as clear(1) does, and asks where
// its cursor stands: the way its terminfo entry says. Apart from start.cpp,
// since term.h defines hundreds of lower-case macros.
#ifndef CONSOLE_TERMINFO_H
#define CONSOLE_TERMINFO_H

#include <cstddef>

// Sets *len to the length of the bytes that clear the terminal on fd, the
// screen and then its scrollback; 0 when its entry has no clear. TERM is
// looked up once, at the first call.
const char *terminfo_clear(int fd, std::size_t *len);

struct terminfo_seq {
	const char *text;
	std::size_t len;
};

// Sets *ask to the request for the cursor's position, which the terminal
// answers as CSI row ; column R, *save to what saves the cursor's place
// and *erase to what goes back to it and erases the line from there; false
// when the entry lacks one of them.
bool terminfo_position_request(int fd, terminfo_seq *ask, terminfo_seq *save, terminfo_seq *erase);

#endif
