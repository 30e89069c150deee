// UTF-8, as the files and names of POSIX systems hold text.
#ifndef ENCODING_UTF8_H
#define ENCODING_UTF8_H

#include <cstddef>
#include <cstdint>

// The length of the UTF-8 sequence at p, which has left bytes, and its
// character in *c; 0 where p holds none: a stray or cut byte, an overlong
// form, a surrogate, a character past U+10FFFF.
std::size_t utf8_char(const unsigned char *p, std::size_t left, std::uint32_t *c);

// The offset of the first byte of s[0, len) that is not UTF-8, or len.
std::size_t utf8_valid(const unsigned char *s, std::size_t len);

// The UTF-8 bytes of c, a character up to U+10FFFF, into out: 1 to 4.
std::size_t utf8_put(std::uint32_t c, unsigned char out[4]);

#endif
