// What the examinee types, from standard input.
#ifndef CONSOLE_INPUT_H
#define CONSOLE_INPUT_H

#include <cstdint>

// The next byte of standard input, or -1 at the end of input.
int con_get_char();
// The next byte of standard input if the read that brought the last one
// brought it too, else -1: it never waits for input.
int con_get_char_buffered();
// Reads a decimal number into *target; 1 when one was stored, else 0.
int con_get_number(std::int32_t *target);
// a to z become A to Z; every other value comes back as it was.
int con_upper(int c);

#endif
