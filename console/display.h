// Showing CP949 text on a display with another character set: each
// character is decoded, and where the display draws it narrower than CP949
// does, a filler keeps the columns, so that boxes stay closed.
#ifndef CONSOLE_DISPLAY_H
#define CONSOLE_DISPLAY_H

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t UNKNOWN_CHAR = '?';
constexpr std::uint32_t RULE_CHAR = 0x2500; // ─

// Decodes a CP949 two-byte character, 0 when it maps to none.
using decode_pair = std::uint32_t (*)(unsigned char lead, unsigned char trail);
// Columns a display gives a character.
using char_columns_fn = int (*)(std::uint32_t c);

// Decodes s[0, len) into out, which holds len code points: no character
// yields more code points than it has bytes. Returns the count.
std::size_t display_decode_filled(const unsigned char *s, std::size_t len, std::uint32_t *out,
    decode_pair decode, char_columns_fn char_columns);

// Columns by the usual terminal convention: East Asian wide characters
// take two, everything else one.
int display_char_columns(std::uint32_t c);

#endif
