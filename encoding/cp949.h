// CP949, the code page of the program's texts: ASCII in a byte, every other
// character in a pair, a lead 0x81 to 0xFE and a trail 0x41 to 0x5A, 0x61
// to 0x7A or 0x81 to 0xFE. Each call converts a whole text, and tells
// where the first byte or character it cannot take stands.
#ifndef ENCODING_CP949_H
#define ENCODING_CP949_H

#include <cstddef>
#include <cstdint>

// The character of the pair, 0 where CP949 has none.
std::uint32_t cp949_pair(unsigned char lead, unsigned char trail);

// Decodes s[0, len) into out, which holds len characters: their count.
// *stop: the offset of the first byte that starts no character (a lead
// without its trail, a trail out of range, a pair CP949 lacks), or len.
std::size_t cp949_decode(const unsigned char *s, std::size_t len, std::uint32_t *out,
    std::size_t *stop);

// The offset of the first byte of s[0, len) that starts no character, or
// len: cp949_decode's stop, with nothing written.
std::size_t cp949_valid(const unsigned char *s, std::size_t len);

// Encodes the characters c[0, n) into out, which holds 2 n bytes: their
// count. *stop: the index of the first character CP949 lacks, or n.
std::size_t cp949_encode(const std::uint32_t *c, std::size_t n, unsigned char *out,
    std::size_t *stop);

// Encodes UTF-8 s[0, len) into out, which holds len bytes: their count.
// *stop: the offset of the first byte not taken, where the text is not
// UTF-8 or holds a character CP949 lacks, or len.
std::size_t cp949_from_utf8(const unsigned char *s, std::size_t len, unsigned char *out,
    std::size_t *stop);

#endif
