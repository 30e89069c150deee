// Text encoding for the program's parts: a file's name as the arguments
// hand it over, and the characters of CP949, the texts' code page.
#ifndef CONSOLE_CONSOLE_H
#define CONSOLE_CONSOLE_H

#include <cstddef>
#include <cstdint>

// A file's name as sys_arguments hands it over (UTF-8 on POSIX, CP949 on
// Windows), into out, which holds room bytes, '\0' ended: in CP949
// for a text of the program's, or in UTF-8 for data. A character that the
// set lacks, or a byte that is none, becomes '?' (in UTF-8, U+FFFD). Returns
// the length; a name too long for out is cut at a whole character.
std::size_t con_name_text(const char *name, char *out, std::size_t room);
std::size_t con_name_utf8(const char *name, char *out, std::size_t room);

// Between Unicode and CP949, the texts' code page: the character of a
// CP949 pair, 0 for none; the bytes of a character, their count, 0 for none.
std::uint32_t con_cp949_decode(unsigned char lead, unsigned char trail);
std::size_t con_cp949_encode(std::uint32_t c, unsigned char out[2]);

#endif
