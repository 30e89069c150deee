// CP949 text re-encoded for a display that draws box characters one
// column wide: fillers keep every banner line 78 columns and the box shut.
#include <gtest/gtest.h>

#include <vector>

#include "console/display.h"

namespace {

// The few characters these tests use.
std::uint32_t decode(unsigned char lead, unsigned char trail)
{
	if (lead == 0xA6 && trail >= 0xA1 && trail <= 0xA6) {
		static const std::uint32_t box[] = {0x2500, 0x2502, 0x250C, 0x2510, 0x2518, 0x2514};
		return box[trail - 0xA1];
	}
	if (lead == 0xB4 && trail == 0xE4)
		return 0xB2F5; // 답
	return 0;
}

std::vector<std::uint32_t> convert(const std::string &s)
{
	std::vector<std::uint32_t> out(s.size());
	out.resize(display_decode_filled((const unsigned char *)s.data(), s.size(), out.data(),
	    decode, display_char_columns));
	return out;
}

int columns(const std::vector<std::uint32_t> &codes)
{
	int n = 0;
	for (std::uint32_t c : codes)
		n += display_char_columns(c);
	return n;
}

TEST(Display, RuleContinuesThroughFillers)
{
	std::string top = "\xA6\xA3";
	for (int i = 0; i < 37; i++)
		top += "\xA6\xA1";
	top += "\xA6\xA4";
	auto codes = convert(top);
	EXPECT_EQ(columns(codes), 78);
	ASSERT_EQ(codes.size(), 78u);
	EXPECT_EQ(codes[0], 0x250Cu);
	for (std::size_t i = 1; i < 76; i++)
		EXPECT_EQ(codes[i], 0x2500u) << i;
	EXPECT_EQ(codes[76], 0x2510u);
	EXPECT_EQ(codes[77], (std::uint32_t)' ') << "nothing continues past the corner";
}

TEST(Display, EdgesKeepTheirColumns)
{
	std::string side = "\xA6\xA2" + std::string(74, ' ') + "\xA6\xA2";
	auto codes = convert(side);
	EXPECT_EQ(columns(codes), 78);
	EXPECT_EQ(codes[0], 0x2502u);
	EXPECT_EQ(codes[1], (std::uint32_t)' ');
	EXPECT_EQ(codes[76], 0x2502u) << "right edge under the top corner";
}

TEST(Display, WideAndBrokenCharacters)
{
	// Hangul is already two columns; an unknown pair still takes two; a
	// lead byte with no trail is one unknown character.
	EXPECT_EQ(convert("\xB4\xE4 :\r\n"),
	    (std::vector<std::uint32_t>{0xB2F5, ' ', ':', '\r', '\n'}));
	EXPECT_EQ(convert("\xC8\xFF"), (std::vector<std::uint32_t>{'?', ' '}));
	EXPECT_EQ(convert("a\xB4"), (std::vector<std::uint32_t>{'a', '?'}));
	EXPECT_EQ(convert(std::string("\x80") + 'b'), (std::vector<std::uint32_t>{'?', 'b'}));
}

} // namespace
