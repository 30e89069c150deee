#include "question_file/misread.h"

#include <cstdio>
#include <cstring>

namespace {

// CP949's full-width forms: the lead byte, and the trail of A, ')' and '.'.
constexpr unsigned char FULL = 0xA3, FULL_A = 0xC1, FULL_CLOSE = 0xA9, FULL_STOP = 0xAE;
// The circled digits 1 to 5, after their lead byte.
constexpr unsigned char CIRCLED = 0xA8, CIRCLED_1 = 0xE7, CIRCLED_5 = 0xEB;
// The Korean word for answer, in CP949.
constexpr char KOREAN_ANSWER[] = "\xC1\xA4\xB4\xE4";
// The most of a line that a reason quotes.
constexpr int QUOTED = 24;

bool is_blank(char c)
{
	return c == ' ' || c == '\t';
}

bool ends_word(char c)
{
	return c == '\0' || is_blank(c);
}

unsigned char byte(const char *t, std::size_t i)
{
	return (unsigned char)t[i];
}

// The choice's letter at t as its length, 1 or 2 where full-width; 0 for
// none. *full: whether it is full-width.
std::size_t letter_at(const char *t, bool *full)
{
	*full = byte(t, 0) == FULL && byte(t, 1) >= FULL_A && byte(t, 1) < FULL_A + 5;
	if (*full)
		return 2;
	return t[0] >= 'A' && t[0] <= 'E' ? 1 : 0;
}

std::size_t mark_at(const char *t, bool *full)
{
	*full = byte(t, 0) == FULL && (byte(t, 1) == FULL_CLOSE || byte(t, 1) == FULL_STOP);
	if (*full)
		return 2;
	return t[0] == ')' || t[0] == '.' ? 1 : 0;
}

// The reason, its quote of the line and its format in words where given.
bool said(const aiken_words *words, char *reason, std::size_t room, const char *format, int n,
    const char *quoted, int want)
{
	char shown[4 * QUOTED + 4];
	if (words != nullptr) {
		n = (int)words->quote(quoted, (std::size_t)n, shown, sizeof shown);
		quoted = shown;
		format = words->format(format);
	}
	(void)std::snprintf(reason, room, format, n, quoted, want);
	return true;
}

} // namespace

bool misread_choice(const char *t, char want, bool after_choice, const aiken_words *words,
    char *reason, std::size_t room)
{
	bool full_letter, full_mark;
	std::size_t l = letter_at(t, &full_letter);
	std::size_t m = l != 0 ? mark_at(t + l, &full_mark) : 0;
	if (m != 0 && (full_letter || full_mark))
		return said(words, reason, room, "a full-width \"%.*s\" where \"%c)\" should stand",
		    (int)(l + m), t, want);
	if (m != 0 && t[0] == want && !ends_word(t[2]))
		return said(words, reason, room, "no blank after \"%.*s\", which a choice needs", 2,
		    t, want);
	// "A ) x": the letter apart from its mark; "A ." once a choice has come.
	std::size_t b = l;
	while (l != 0 && is_blank(t[b]))
		b++;
	m = b > l ? mark_at(t + b, &full_mark) : 0;
	bool stop = m != 0 && t[b + m - 1] != ')' && byte(t, b + m - 1) != FULL_CLOSE;
	if (m != 0 && (!stop || after_choice) && ends_word(t[b + m]) && b + m <= QUOTED)
		return said(words, reason, room, "\"%.*s\" where \"%c)\" should stand",
		    (int)(b + m), t, want);
	if (byte(t, 0) == CIRCLED && byte(t, 1) >= CIRCLED_1 && byte(t, 1) <= CIRCLED_5)
		return said(words, reason, room,
		    "a choice numbered \"%.*s\" where \"%c)\" should stand", 2, t, want);
	bool digit = t[0] >= '1' && t[0] <= '9';
	if (digit && (t[1] == ')' || (after_choice && t[1] == '.')) && ends_word(t[2]))
		return said(words, reason, room,
		    "a choice numbered \"%.*s\" where \"%c)\" should stand", 2, t, want);
	return false;
}

bool misread_answer(const char *t, const aiken_words *words, char *reason, std::size_t room)
{
	static const char word[] = "answer";
	if (std::strncmp(t, "ANSWER:", 7) == 0)
		return false;
	std::size_t n = 0;
	if (std::strncmp(t, KOREAN_ANSWER, sizeof KOREAN_ANSWER - 1) == 0) {
		n = sizeof KOREAN_ANSWER - 1;
	} else {
		for (; n < sizeof word - 1; n++)
			if ((t[n] | 0x20) != word[n])
				return false;
	}
	// The word as written, its blanks and its colon, if it has one.
	std::size_t quoted = n;
	while (is_blank(t[quoted]))
		quoted++;
	if (t[quoted] == ':')
		quoted++;
	else if (byte(t, quoted) == FULL && byte(t, quoted + 1) == 0xBA)
		quoted += 2;
	else if (!ends_word(t[n]))
		return false;
	else
		quoted = n;
	if (quoted > (std::size_t)QUOTED)
		quoted = QUOTED;
	return said(words, reason, room, "\"%.*s\" where \"ANSWER:\" should stand", (int)quoted, t,
	    0);
}
