// How the POSIX backend clears a terminal: the way its terminfo entry says,
// as clear(1) does. Apart from posix.cpp, since term.h defines hundreds of
// lower-case macros.
#ifndef CONSOLE_TERMINFO_H
#define CONSOLE_TERMINFO_H

#include <cstddef>

// Sets *len to the length of the bytes that clear the terminal on fd, the
// screen and then its scrollback; 0 when its entry has no clear. TERM is
// looked up once, at the first call.
const char *terminfo_clear(int fd, std::size_t *len);

#endif
