#include "console/display.h"

static bool is_lead(unsigned char c)
{
	return c >= 0x81 && c <= 0xFE;
}

// ─ ┌ └ carry a horizontal rule on to their right.
static bool continues_rule(unsigned char lead, unsigned char trail)
{
	return lead == 0xA6 && (trail == 0xA1 || trail == 0xA3 || trail == 0xA6);
}

std::size_t display_decode_filled(const unsigned char *s, std::size_t len, std::uint32_t *out,
    decode_pair decode, char_columns_fn char_columns)
{
	std::size_t n = 0;
	for (std::size_t i = 0; i < len; i++) {
		if (s[i] < 0x80) {
			out[n++] = s[i];
			continue;
		}
		if (!is_lead(s[i]) || i + 1 == len) {
			out[n++] = UNKNOWN_CHAR;
			continue;
		}
		unsigned char lead = s[i], trail = s[++i];
		std::uint32_t c = decode(lead, trail);
		if (c == 0)
			c = UNKNOWN_CHAR;
		out[n++] = c;
		if (char_columns(c) < 2)
			out[n++] = continues_rule(lead, trail) ? RULE_CHAR : ' ';
	}
	return n;
}

int display_char_columns(std::uint32_t c)
{
	// clang-format off
	static const struct {
		std::uint32_t lo, hi;
	} wide[] = {
		{0x1100, 0x115F},   // Hangul Jamo leading consonants
		{0x2E80, 0x303E},   // CJK radicals, punctuation
		{0x3041, 0x33FF},   // kana, compatibility Jamo, CJK symbols
		{0x3400, 0x4DBF},   // CJK extension A
		{0x4E00, 0x9FFF},   // CJK ideographs
		{0xA000, 0xA4CF},   // Yi
		{0xAC00, 0xD7A3},   // Hangul syllables
		{0xF900, 0xFAFF},   // CJK compatibility ideographs
		{0xFE30, 0xFE4F},   // CJK compatibility forms
		{0xFF00, 0xFF60},   // full-width forms
		{0xFFE0, 0xFFE6},
	};
	// clang-format on
	for (const auto &r : wide)
		if (c >= r.lo && c <= r.hi)
			return 2;
	return 1;
}
