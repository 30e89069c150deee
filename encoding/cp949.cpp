/*
 * Converts between CP949 bytes and characters through two tables, one indexed by lead and trail
 * for decoding, one sorted by character for encoding. Decoding and checking share pair_at, and
 * both encoders share put. Each loop stops at the first thing it cannot take, and what was
 * converted before it stays in out.
 */
#include "encoding/cp949.h"

#include "encoding/cp949_table.h"
#include "encoding/utf8.h"

namespace {

// The character of the pair at s, which has left bytes; 0 for none.
std::uint32_t pair_at(const unsigned char *s, std::size_t left)
{
	if (left < 2)
		return 0;
	unsigned char lead = s[0], trail = s[1];
	if (lead < CP949_LEAD_FIRST || lead > CP949_LEAD_LAST || trail < CP949_TRAIL_FIRST ||
	    trail > CP949_TRAIL_LAST)
		return 0;
	// A trail between the ranges, such as 0x5B, passes the test above and gets its 0 from the
	// table.
	return cp949_chars[lead - CP949_LEAD_FIRST][trail - CP949_TRAIL_FIRST];
}

// The pair of c, 0 where CP949 lacks it.
std::uint16_t pair_of(std::uint32_t c)
{
	// The syllables stand in one unbroken run, so U+AC01 is found at cp949_syllables_at + 1
	// without a search.
	if (c >= CP949_SYLLABLE_FIRST && c <= CP949_SYLLABLE_LAST)
		return cp949_order[cp949_syllables_at + (c - CP949_SYLLABLE_FIRST)].pair;
	if (c > 0xFFFF)
		return 0;
	std::size_t lo = 0, hi = cp949_order_count;
	while (lo < hi) {
		std::size_t mid = lo + (hi - lo) / 2;
		if (cp949_order[mid].c < c)
			lo = mid + 1;
		else
			hi = mid;
	}
	return lo < cp949_order_count && cp949_order[lo].c == c ? cp949_order[lo].pair : 0;
}

// Appends c to out at *o: false where CP949 lacks it.
bool put(std::uint32_t c, unsigned char *out, std::size_t *o)
{
	if (c < 0x80) {
		out[(*o)++] = (unsigned char)c;
		return true;
	}
	std::uint16_t pair = pair_of(c);
	if (pair == 0)
		return false;
	out[(*o)++] = (unsigned char)(pair >> 8);
	out[(*o)++] = (unsigned char)pair;
	return true;
}

} // namespace

std::uint32_t cp949_pair(unsigned char lead, unsigned char trail)
{
	const unsigned char s[2] = {lead, trail};
	return pair_at(s, 2);
}

std::size_t cp949_decode(const unsigned char *s, std::size_t len, std::uint32_t *out,
    std::size_t *stop)
{
	std::size_t n = 0, i = 0;
	while (i < len) {
		std::uint32_t c = s[i];
		if (c >= 0x80 && (c = pair_at(s + i, len - i)) == 0)
			break;
		out[n++] = c;
		// The step goes by the decoded character, which relies on no pair standing for one below
		// 0x80.
		i += c < 0x80 ? 1 : 2;
	}
	*stop = i;
	return n;
}

std::size_t cp949_valid(const unsigned char *s, std::size_t len)
{
	std::size_t i = 0;
	while (i < len) {
		if (s[i] < 0x80)
			i++;
		else if (pair_at(s + i, len - i) != 0)
			i += 2;
		else
			break;
	}
	return i;
}

std::size_t cp949_encode(const std::uint32_t *c, std::size_t n, unsigned char *out,
    std::size_t *stop)
{
	std::size_t o = 0, i = 0;
	while (i < n && put(c[i], out, &o))
		i++;
	*stop = i;
	return o;
}

std::size_t cp949_from_utf8(const unsigned char *s, std::size_t len, unsigned char *out,
    std::size_t *stop)
{
	std::size_t o = 0, i = 0;
	while (i < len) {
		std::uint32_t c = 0;
		std::size_t k = utf8_char(s + i, len - i, &c);
		if (k == 0 || !put(c, out, &o))
			break;
		// No character grows: two bytes in CP949 were two to four in UTF-8, so len bytes of out
		// are enough.
		i += k;
	}
	*stop = i;
	return o;
}
