// The CP949 codec's tables, made at build time from iconv's CP949 and
// compiled in as constant data, the same on every platform.
#ifndef ENCODING_CP949_TABLE_H
#define ENCODING_CP949_TABLE_H

#include <cstddef>
#include <cstdint>

constexpr unsigned char CP949_LEAD_FIRST = 0x81, CP949_LEAD_LAST = 0xFE;
constexpr unsigned char CP949_TRAIL_FIRST = 0x41, CP949_TRAIL_LAST = 0xFE;
constexpr std::size_t CP949_LEADS = CP949_LEAD_LAST - CP949_LEAD_FIRST + 1;
constexpr std::size_t CP949_TRAILS = CP949_TRAIL_LAST - CP949_TRAIL_FIRST + 1;

// The character of each pair, by lead and trail; 0 where the pair is none.
extern const std::uint16_t cp949_chars[CP949_LEADS][CP949_TRAILS];

// Every pair by its character, in the characters' order.
struct cp949_by_char {
	std::uint16_t c, pair;
};
extern const cp949_by_char cp949_order[];
extern const std::size_t cp949_order_count;
// Where U+AC00 stands in it, the first of the Hangul syllables, which
// follow it all, U+AC00 to U+D7A3.
extern const std::size_t cp949_syllables_at;
constexpr std::uint32_t CP949_SYLLABLE_FIRST = 0xAC00, CP949_SYLLABLE_LAST = 0xD7A3;

#endif
