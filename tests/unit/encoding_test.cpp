// The text encodings: the CP949 codec on each class of byte and against
// the C library's own converter for every pair and every character, the
// UTF-8 decoder on every kind of bad sequence, and the byte order mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <string>
#include <vector>

#include "encoding/bom.h"
#include "encoding/cp949.h"
#include "encoding/utf8.h"

namespace {

// One input for the decoder. The stop is a byte offset: the whole length when everything decodes,
// otherwise the offset of the first byte not taken. A bad pair stops at its lead, not its trail,
// so b0 a1 81 40 gives U+AC00 and stops at 2.
struct decode_case {
	const char *name;
	std::string bytes;
	std::vector<std::uint32_t> chars; // the characters before the stop
	std::size_t stop;
};

// A byte that cannot lead is followed by one that could be a trail, as in 80 41, so that only the
// lead can be the reason for the stop.
const decode_case decodes[] = {
    {"ascii", "Q1 ?\t\r\n", {'Q', '1', ' ', '?', '\t', '\r', '\n'}, 7},
    {"hangul", "\xb0\xa1\xc6\x52\xc8\xfe", {0xAC00, 0xD7A3, 0xD79D}, 6},
    {"box_and_symbol", "\xa6\xa1\xa1\xa4", {0x2500, 0x00B7}, 4},
    // The extension's trails: the lowest of each range, and the highest.
    {"trails_at_each_bound", "\x81\x41\x81\x5a\x81\x61\x81\x7a\x81\x81\x81\xfe",
        {0xAC02, 0xAC34, 0xAC35, 0xAC55, 0xAC56, 0xAD13}, 12},
    {"first_and_last_lead", "\x81\x41\xfd\xfe", {0xAC02, 0x8A70}, 4},
    {"byte_0x80_no_lead", "a\x80\x41", {'a'}, 1},
    {"byte_0xff_no_lead", "a\xff\xa1", {'a'}, 1},
    {"lead_without_trail", "a\xb0", {'a'}, 1},
    {"trail_below_0x41", "\xb0\xa1\x81\x40", {0xAC00}, 2},
    {"trail_between_0x5a_and_0x61", "\x81\x5b", {}, 0},
    {"trail_at_0x60", "\x81\x60", {}, 0},
    {"trail_between_0x7a_and_0x81", "\x81\x7b", {}, 0},
    {"trail_at_0x80", "\x81\x80", {}, 0},
    {"trail_at_0xff", "\x81\xff", {}, 0},
    {"trail_a_line_feed", "\xb0\n", {}, 0},
    // Rows KS X 1001 leaves to users, and a gap in its symbols.
    {"pair_cp949_lacks_user_row_c9", "\xc9\xa1", {}, 0},
    {"pair_cp949_lacks_user_row_fe", "\xfe\xfe", {}, 0},
    {"pair_cp949_lacks_in_symbols", "ok\xa2\xe8", {'o', 'k'}, 2},
};

class Decode : public testing::TestWithParam<decode_case> {};

// Runs the decoder and the validity check over the same bytes. Both must name the same offset,
// since a caller may check with one and convert with the other.
TEST_P(Decode, StopsAtTheFirstByteItCannotTake)
{
	const decode_case &c = GetParam();
	const auto *s = (const unsigned char *)c.bytes.data();
	// A character takes one byte or two, so there are never more characters than bytes.
	std::vector<std::uint32_t> out(c.bytes.size() + 1);
	// Larger than any stop in the table, so a decoder that leaves it unset fails the case.
	std::size_t stop = 99;
	std::size_t n = cp949_decode(s, c.bytes.size(), out.data(), &stop);
	out.resize(n);
	EXPECT_EQ(out, c.chars);
	EXPECT_EQ(stop, c.stop);
	EXPECT_EQ(cp949_valid(s, c.bytes.size()), c.stop);
}

// The case's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cp949, Decode, testing::ValuesIn(decodes),
    [](const testing::TestParamInfo<decode_case> &i) { return std::string(i.param.name); });

// Here the stop counts characters, not bytes: the first case stops at 4, having written 1 + 2 + 2
// + 2 = 7 bytes.
struct encode_case {
	const char *name;
	std::vector<std::uint32_t> chars;
	std::string bytes; // those before the stop
	std::size_t stop;
};

const encode_case encodes[] = {
    {"ascii_and_hangul", {'A', 0xAC00, 0xD7A3, 0x4E00}, "A\xb0\xa1\xc6\x52\xec\xe9", 4},
    {"the_extension", {0xAC02, 0xAD13}, "\x81\x41\x81\xfe", 2},
    {"replacement_character_lacked", {'a', 0xFFFD, 'b'}, "a", 1},
    {"past_the_first_plane", {0x1F600}, "", 0},
    {"surrogate", {0xD800}, "", 0},
    {"latin_small_e_acute", {'x', 0xE9}, "x", 1},
};

class Encode : public testing::TestWithParam<encode_case> {};

TEST_P(Encode, StopsAtTheFirstCharacterCp949Lacks)
{
	const encode_case &c = GetParam();
	// CP949 takes two bytes at most for a character.
	std::vector<unsigned char> out(2 * c.chars.size());
	std::size_t stop = 99;
	std::size_t n = cp949_encode(c.chars.data(), c.chars.size(), out.data(), &stop);
	EXPECT_EQ(std::string((const char *)out.data(), n), c.bytes);
	EXPECT_EQ(stop, c.stop);
}

INSTANTIATE_TEST_SUITE_P(Cp949, Encode, testing::ValuesIn(encodes),
    [](const testing::TestParamInfo<encode_case> &i) { return std::string(i.param.name); });

// The stop is an offset into the UTF-8, not into what was written: in the last case one Hangul
// syllable is read as three bytes and written as two, and the stop is 3.
struct from_utf8_case {
	const char *name;
	std::string utf8;
	std::string cp949;
	std::size_t stop;
};

const from_utf8_case from_utf8s[] = {
    {"whole", "Q \xea\xb0\x80\xed\x9e\xa3\xe2\x94\x80", "Q \xb0\xa1\xc6\x52\xa6\xa1", 11},
    {"not_utf8", "a\xea\xb0", "a", 1},
    {"character_cp949_lacks", "\xea\xb0\x80\xf0\x9f\x98\x80z", "\xb0\xa1", 3},
};

class FromUtf8 : public testing::TestWithParam<from_utf8_case> {};

TEST_P(FromUtf8, StopsWhereTheTextIsNoUtf8OrCp949LacksACharacter)
{
	const from_utf8_case &c = GetParam();
	// CP949 never needs more room than the UTF-8 it comes from: ASCII is one byte in both, and
	// whatever takes two bytes in CP949 takes at least two in UTF-8.
	std::vector<unsigned char> out(c.utf8.size());
	std::size_t stop = 99;
	std::size_t n =
	    cp949_from_utf8((const unsigned char *)c.utf8.data(), c.utf8.size(), out.data(), &stop);
	EXPECT_EQ(std::string((const char *)out.data(), n), c.cp949);
	EXPECT_EQ(stop, c.stop);
}

INSTANTIATE_TEST_SUITE_P(Cp949, FromUtf8, testing::ValuesIn(from_utf8s),
    [](const testing::TestParamInfo<from_utf8_case> &i) { return std::string(i.param.name); });

// iconv's CP949, one pair or one character a call, as the program once
// converted: the table must be what it gives.
iconv_t opened(const char *to, const char *from)
{
	// The failure is recorded with ADD_FAILURE because gtest's ASSERT macros return void and
	// cannot stand in a function that returns a value.
	iconv_t cd = iconv_open(to, from);
	// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
	if (cd == (iconv_t)-1)
		ADD_FAILURE() << "iconv cannot convert from " << from << " to " << to;
	return cd;
}

// Gives the converted bytes, or an empty string where iconv refuses the input or leaves some of it
// unread. The input is taken by value because iconv wants a pointer to writable characters.
std::string converted(iconv_t cd, std::string in)
{
	char out[16];
	char *ip = in.data(), *op = out;
	std::size_t il = in.size(), ol = sizeof out;
	// Puts the descriptor back in its initial state, so that a pair refused in one call has no
	// effect on the next.
	iconv(cd, nullptr, nullptr, nullptr, nullptr);
	if (iconv(cd, &ip, &il, &op, &ol) == (std::size_t)-1 || il != 0)
		return "";
	// iconv lowers ol by what it writes, so the difference is the length of the output.
	return std::string(out, sizeof out - ol);
}

std::uint32_t le32(const std::string &b)
{
	std::uint32_t c = 0;
	// Goes from the last byte to the first, the highest coming first: 00 ac 00 00 gives 0xAC00.
	// The index is tested before it is lowered, so the unsigned count ends at zero inside no
	// iteration.
	for (std::size_t i = b.size(); i-- > 0;)
		c = c << 8 | (unsigned char)b[i];
	return c;
}

TEST(Cp949, EveryPairAsTheCLibraryDecodesIt)
{
	iconv_t cd = opened("UTF-32LE", "CP949");
	std::size_t pairs = 0;
	for (unsigned lead = 0x80; lead <= 0xFF; lead++)
		for (unsigned trail = 0; trail <= 0xFF; trail++) {
			// Built from a list of characters, so a zero trail is kept and the length is two.
			std::string in{(char)lead, (char)trail};
			std::string got = converted(cd, in);
			// One character is four bytes of UTF-32. A refused pair gives none and two characters
			// would give eight; both count as no pair, which cp949_pair tells by 0.
			std::uint32_t want = got.size() == 4 ? le32(got) : 0;
			ASSERT_EQ(cp949_pair((unsigned char)lead, (unsigned char)trail), want)
			    << std::hex << lead << ' ' << trail;
			pairs += want != 0;
		}
	// Without a count, a converter and a table that both gave nothing would agree on every pair
	// and pass.
	EXPECT_EQ(pairs, 17048u);
	iconv_close(cd);
}

// Each character goes through alone, so the stop can only be 1 where iconv converts it and 0 where
// it does not.
TEST(Cp949, EveryCharacterAsTheCLibraryEncodesIt)
{
	iconv_t cd = opened("CP949", "UTF-32LE");
	for (std::uint32_t c = 0x80; c <= 0x10FFFF; c = c == 0xFFFF ? 0x10000 : c + 1) {
		if (c >= 0xD800 && c <= 0xDFFF)
			continue;
		// Past the first plane, a sample: CP949 holds none of them.
		if (c > 0x10000 && c % 4099 != 0)
			continue;
		// The four bytes of UTF-32LE, lowest first. The highest is zero for every character up to
		// U+10FFFF.
		std::string in{(char)c, (char)(c >> 8), (char)(c >> 16), (char)0};
		std::string want = converted(cd, in);
		unsigned char out[2];
		std::size_t stop;
		std::size_t n = cp949_encode(&c, 1, out, &stop);
		ASSERT_EQ(std::string((const char *)out, n), want) << std::hex << c;
		ASSERT_EQ(stop, want.empty() ? 0u : 1u) << std::hex << c;
	}
	iconv_close(cd);
}

struct utf8_case {
	const char *name;
	std::string bytes;
	std::size_t length; // 0: no character
	std::uint32_t c;
};

// The bad sequences sit just past a bound: e0 9f bf would be U+07FF, which fits two bytes, and f4
// 90 80 80 would be 0x110000.
const utf8_case utf8s[] = {
    {"ascii", "A", 1, 'A'},
    {"nul", std::string(1, '\0'), 1, 0},
    {"two_bytes_least", "\xc2\x80", 2, 0x80},
    {"three_bytes_hangul", "\xea\xb0\x80", 3, 0xAC00},
    {"four_bytes_greatest", "\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
    {"stray_continuation", "\x80", 0, 0},
    {"overlong_two_bytes_c0", "\xc0\x80", 0, 0},
    {"overlong_two_bytes_c1", "\xc1\xbf", 0, 0},
    {"overlong_three_bytes", "\xe0\x9f\xbf", 0, 0},
    {"overlong_four_bytes", "\xf0\x8f\xbf\xbf", 0, 0},
    {"surrogate_first", "\xed\xa0\x80", 0, 0},
    {"surrogate_last", "\xed\xbf\xbf", 0, 0},
    {"before_the_surrogates", "\xed\x9f\xbf", 3, 0xD7FF},
    {"past_u10ffff", "\xf4\x90\x80\x80", 0, 0},
    {"lead_f5", "\xf5\x80\x80\x80", 0, 0},
    {"lead_ff", "\xff", 0, 0},
    {"cut_short", "\xea\xb0", 0, 0},
    {"continuation_missing", "\xea\x41\x80", 0, 0},
};

class Utf8 : public testing::TestWithParam<utf8_case> {};

TEST_P(Utf8, DecodesOneCharacterOrNone)
{
	const utf8_case &c = GetParam();
	// A surrogate, which no good case expects, so a decoder that leaves it unset is noticed.
	std::uint32_t got = 0xDEAD;
	const auto *s = (const unsigned char *)c.bytes.data();
	EXPECT_EQ(utf8_char(s, c.bytes.size(), &got), c.length);
	if (c.length != 0) {
		EXPECT_EQ(got, c.c);
	}
	// Where it is a character, the text is valid; where not, it stops there.
	EXPECT_EQ(utf8_valid(s, c.bytes.size()), c.length != 0 ? c.bytes.size() : 0u);
	if (c.length != 0) {
		unsigned char b[4];
		// utf8_put fills b and returns the length before the string's constructor reads b, so the
		// character must come back as the very bytes it was read from.
		EXPECT_EQ(std::string((const char *)b, utf8_put(c.c, b)), c.bytes);
	}
}

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8, testing::ValuesIn(utf8s),
    [](const testing::TestParamInfo<utf8_case> &i) { return std::string(i.param.name); });

// Two letters, a three-byte syllable and a line feed make 6, the offset where the surrogate
// begins.
TEST(Utf8, ValidStopsAtTheFirstFaultAfterGoodText)
{
	const std::string s = "ab\xea\xb0\x80\n\xed\xa0\x80z";
	EXPECT_EQ(utf8_valid((const unsigned char *)s.data(), s.size()), 6u);
}

// Both UTF-16 byte orders share one kind, and skip is the length of the mark, 0 where there is
// none.
struct bom_case {
	const char *name;
	std::string bytes;
	bom_kind kind;
	std::size_t skip;
};

const bom_case boms[] = {
    {"utf8_alone", "\xef\xbb\xbf", BOM_UTF8, 3},
    {"utf8_before_text", "\xef\xbb\xbfQ", BOM_UTF8, 3},
    {"utf8_before_bytes_no_utf8", "\xef\xbb\xbf\xb0\xa1", BOM_UTF8, 3},
    {"utf8_cut_short", "\xef\xbb", BOM_NONE, 0},
    {"utf16_little_endian", "\xff\xfeQ", BOM_UTF16, 2},
    {"utf16_big_endian", "\xfe\xff", BOM_UTF16, 2},
    {"none", "Q\xef\xbb\xbf", BOM_NONE, 0},
    {"empty", "", BOM_NONE, 0},
};

class Bom : public testing::TestWithParam<bom_case> {};

TEST_P(Bom, ToldAndSkipped)
{
	const bom_case &c = GetParam();
	// Must be overwritten even where no mark is found, as 0 is expected there.
	std::size_t skip = 99;
	EXPECT_EQ(bom_at((const unsigned char *)c.bytes.data(), c.bytes.size(), &skip), c.kind);
	EXPECT_EQ(skip, c.skip);
}

INSTANTIATE_TEST_SUITE_P(Bom, Bom, testing::ValuesIn(boms),
    [](const testing::TestParamInfo<bom_case> &i) { return std::string(i.param.name); });

TEST(Bom, WrittenAsUtf8Reads)
{
	std::size_t skip = 0;
	EXPECT_EQ(bom_at((const unsigned char *)bom_utf8(), 3, &skip), BOM_UTF8);
	// The string ends after the third byte, which the check above, given a length of 3, would not
	// show.
	EXPECT_EQ(std::string(bom_utf8()), "\xef\xbb\xbf");
}

} // namespace
