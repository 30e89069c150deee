// Numbers in decimal digits, for the answer lines, a message's line and
// the marks.
#ifndef CONSOLE_DECIMAL_H
#define CONSOLE_DECIMAL_H

#include <cstddef>
#include <cstdint>

// Writes v in decimal digits and a NUL into out, which holds
// CON_DECIMAL_MAX bytes; the count of digits.
constexpr std::size_t CON_DECIMAL_MAX = 21;
std::size_t con_decimal(std::uint64_t v, char *out);

#endif
