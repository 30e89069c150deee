// The reader of the Aiken format: the encoding decided for the whole file,
// then each line taken into CP949 and read as a question, a choice, an
// ANSWER line or a blank line.
#include "question_file/aiken.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "encoding/bom.h"
#include "encoding/cp949.h"
#include "encoding/utf8.h"

namespace {

enum encoding { UTF8, CP949 };

std::size_t line_of(const unsigned char *bytes, std::size_t at)
{
	std::size_t line = 1;
	for (std::size_t i = 0; i < at; i++)
		line += bytes[i] == '\n';
	return line;
}

struct reader {
	aiken_sheet *out;
	aiken_error *err;
	encoding enc;
	std::size_t line;
	// The question being read, and how much of it: its choices so far,
	// and whether its ANSWER line came.
	aiken_question *q;
	std::size_t choices;
	bool answered;
};

constexpr std::size_t REASON = sizeof aiken_error{}.reason;

// The error at line; its reason is then written into what this returns.
char *fault(reader *r, std::size_t line)
{
	r->err->line = line;
	return r->err->reason;
}

// The same with the figures or letters a and b in the reason's format.
bool fail(reader *r, std::size_t line, const char *format, int a, int b = 0)
{
	(void)std::snprintf(fault(r, line), REASON, format, a, b);
	r->err->format = format;
	r->err->a = a;
	r->err->b = b;
	return false;
}

// A reason with no figure, which is its own format.
bool fail(reader *r, std::size_t line, const char *reason)
{
	return fail(r, line, reason, 0);
}

// The line's text in CP949 into text, its length in *n; false, with the
// error, where a character has no CP949 form or is a control character.
bool to_cp949(reader *r, const unsigned char *p, std::size_t len, char *text, std::size_t *n)
{
	auto *t = (unsigned char *)text;
	std::size_t o = len, stop = len;
	if (r->enc == UTF8)
		o = cp949_from_utf8(p, len, t, &stop);
	else
		std::memcpy(t, p, len);
	// A pair's bytes are never control characters. A tab may part a
	// choice's letter from its text; in a text it is refused where the
	// text is taken.
	for (std::size_t i = 0; i < o; i++)
		if ((t[i] < 0x20 && t[i] != '\t') || t[i] == 0x7F)
			return fail(r, r->line, "a control character, 0x%02X, where text should be",
			    (int)t[i]);
	if (stop < len) {
		std::uint32_t c = 0;
		(void)utf8_char(p + stop, len - stop, &c);
		return fail(r, r->line, "U+%04X is a character that CP949 cannot hold", (int)c);
	}
	text[o] = '\0';
	*n = o;
	return true;
}

bool is_blank(char c)
{
	return c == ' ' || c == '\t';
}

// A choice's letter, when the line is written as one ("B) text", "B. text",
// a letter of either case); 0 otherwise. *rest: the text after it.
char choice_letter(const char *t, const char **rest)
{
	char c = t[0];
	bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
	if (!letter || (t[1] != ')' && t[1] != '.') || (t[2] != '\0' && !is_blank(t[2])))
		return 0;
	const char *p = t + 2;
	while (is_blank(*p))
		p++;
	*rest = p;
	return c;
}

bool is_answer(const char *t, const char **rest)
{
	if (std::strncmp(t, "ANSWER:", 7) != 0)
		return false;
	const char *p = t + 7;
	while (is_blank(*p))
		p++;
	*rest = p;
	return true;
}

// A text as the screen can show it: a tab cannot be set out in columns.
bool shown_whole(reader *r, const char *text)
{
	if (std::strchr(text, '\t') == nullptr)
		return true;
	return fail(r, r->line, "a control character, 0x%02X, where text should be", '\t');
}

// Ends the question being read at a line that cannot go on with it.
bool end_question(reader *r)
{
	if (r->q != nullptr && r->choices < AIKEN_CHOICES)
		return fail(r, r->line, "a question needs four choices, A to D; this one has %d",
		    (int)r->choices);
	r->q = nullptr;
	return true;
}

bool start_question(reader *r, const char *t)
{
	const char *rest;
	if (choice_letter(t, &rest) != 0)
		return fail(r, r->line, "a choice with no question before it");
	if (is_answer(t, &rest))
		return fail(r, r->line, "an ANSWER line with no question before it");
	if (!shown_whole(r, t))
		return false;
	if (r->out->count == AIKEN_QUESTIONS_MAX)
		return fail(r, r->line, "more than %d questions", (int)AIKEN_QUESTIONS_MAX);
	r->q = &r->out->questions[r->out->count++];
	*r->q = aiken_question{};
	r->q->line = r->line;
	std::memcpy(r->q->text, t, std::strlen(t) + 1);
	r->choices = 0;
	r->answered = false;
	return true;
}

bool read_line(reader *r, const char *t)
{
	const char *rest;
	if (*t == '\0')
		return end_question(r);
	if (r->q == nullptr)
		return start_question(r, t);
	if (r->answered) {
		// After its ANSWER line the next question may follow at once.
		r->q = nullptr;
		return start_question(r, t);
	}
	char letter = choice_letter(t, &rest);
	if (r->choices < AIKEN_CHOICES) {
		char want = (char)('A' + r->choices);
		if (letter == 0)
			return end_question(r);
		if (letter != want)
			return fail(r, r->line, "choice %c where %c should stand", (int)letter,
			    (int)want);
		if (*rest == '\0')
			return fail(r, r->line, "choice %c has no text", (int)letter);
		if (!shown_whole(r, rest))
			return false;
		std::memcpy(r->q->choices[r->choices++], rest, std::strlen(rest) + 1);
		return true;
	}
	if (letter != 0)
		return fail(r, r->line,
		    "a question has four choices, A to D; this one has a fifth, %c", (int)letter);
	if (is_answer(t, &rest)) {
		if (rest[0] < 'A' || rest[0] > 'D' || rest[1] != '\0')
			return fail(r, r->line, "the ANSWER must be A, B, C or D");
		r->q->answer = rest[0] - 'A' + 1;
		r->answered = true;
		return true;
	}
	return fail(r, r->line, "a blank line or an ANSWER line must end a question");
}

} // namespace

bool aiken_parse(const unsigned char *bytes, std::size_t len, aiken_sheet *out, aiken_error *err)
{
	out->count = 0;
	*err = aiken_error{};
	reader r = {out, err, UTF8, 0, nullptr, 0, false};
	if (len > AIKEN_FILE_MAX)
		return fail(&r, 0, "the file is over %d bytes", (int)AIKEN_FILE_MAX);
	std::size_t skip;
	bom_kind bom = bom_at(bytes, len, &skip);
	// Notepad's "Unicode", told apart from text that is merely wrong.
	if (bom == BOM_UTF16)
		return fail(&r, 1,
		    "UTF-16 text, as Notepad's \"Unicode\" saves it: save it as UTF-8 or ANSI");
	const unsigned char *p = bytes + skip;
	std::size_t n = len - skip;
	// UTF-8, else CP949; a byte order mark says UTF-8.
	std::size_t utf8_fault = utf8_valid(p, n);
	if (utf8_fault < n && bom == BOM_UTF8)
		return fail(&r, line_of(p, utf8_fault),
		    "text that is not UTF-8 after a UTF-8 mark");
	if (utf8_fault < n) {
		std::size_t cp949_fault = cp949_valid(p, n);
		if (cp949_fault < n)
			return fail(&r,
			    line_of(p, utf8_fault > cp949_fault ? utf8_fault : cp949_fault),
			    "text that is neither UTF-8 nor CP949");
		r.enc = CP949;
	}

	static char text[AIKEN_LINE_MAX + 1];
	for (std::size_t at = 0; at < n;) {
		r.line++;
		const auto *end = (const unsigned char *)std::memchr(p + at, '\n', n - at);
		std::size_t stop = end != nullptr ? (std::size_t)(end - p) : n;
		std::size_t next = end != nullptr ? stop + 1 : n;
		if (stop > at && p[stop - 1] == '\r')
			stop--;
		if (stop - at > AIKEN_LINE_MAX)
			return fail(&r, r.line, "a line over %d bytes", (int)AIKEN_LINE_MAX);
		// Blanks at either end are not the text's.
		while (at < stop && is_blank((char)p[at]))
			at++;
		while (stop > at && is_blank((char)p[stop - 1]))
			stop--;
		std::size_t tl;
		if (!to_cp949(&r, p + at, stop - at, text, &tl) || !read_line(&r, text))
			return false;
		at = next;
	}
	// A question cut short by the end is told at the last line.
	if (!end_question(&r))
		return false;
	if (out->count == 0)
		return fail(&r, 0, "no question in the file");
	return true;
}
