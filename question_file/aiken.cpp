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
#include "question_file/misread.h"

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
	const aiken_words *words; // null: English, quotes in CP949
	encoding enc;
	std::size_t line;
	// The question being read, and how much of it: its text's length, its
	// choices so far, and whether its ANSWER line came.
	aiken_question *q;
	std::size_t text_len;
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

// A reason's format in the caller's words.
const char *worded(const reader *r, const char *format)
{
	return r->words != nullptr ? r->words->format(format) : format;
}

bool fail(reader *r, std::size_t line, const char *reason)
{
	(void)std::snprintf(fault(r, line), REASON, "%s", worded(r, reason));
	return false;
}

// The same with the figures or letters a and b in the reason's format.
bool fail(reader *r, std::size_t line, const char *format, int a, int b = 0)
{
	(void)std::snprintf(fault(r, line), REASON, worded(r, format), a, b);
	return false;
}

// The line's text in CP949 into text, its length in *n; false, with the
// error, where a character has no CP949 form or is a control character.
// A tab is text: the quiz sets it out in blanks.
bool to_cp949(reader *r, const unsigned char *p, std::size_t len, char *text, std::size_t *n)
{
	auto *t = (unsigned char *)text;
	std::size_t o = len, stop = len;
	if (r->enc == UTF8)
		o = cp949_from_utf8(p, len, t, &stop);
	else
		std::memcpy(t, p, len);
	// A pair's bytes are never control characters.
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

const char *skip_blanks(const char *p)
{
	while (is_blank(*p))
		p++;
	return p;
}

// A choice's letter, when the line is written as one ("B) text", "B. text",
// a letter of either case); 0 otherwise. *rest: the text after it.
char choice_letter(const char *t, const char **rest)
{
	char c = t[0];
	bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
	if (!letter || (t[1] != ')' && t[1] != '.') || (t[2] != '\0' && !is_blank(t[2])))
		return 0;
	*rest = skip_blanks(t + 2);
	return c;
}

bool is_answer(const char *t, const char **rest)
{
	if (std::strncmp(t, "ANSWER:", 7) != 0)
		return false;
	*rest = skip_blanks(t + 7);
	return true;
}

// The question's number as the file may write it ("3. ", "3) "), which
// the quiz gives itself: its length, 0 where there is none.
std::size_t own_number(const char *t)
{
	std::size_t n = 0;
	while (t[n] >= '0' && t[n] <= '9')
		n++;
	if (n == 0 || (t[n] != '.' && t[n] != ')') || !is_blank(t[n + 1]))
		return 0;
	const char *rest = skip_blanks(t + n + 1);
	return *rest != '\0' ? (std::size_t)(rest - t) : 0;
}

// Ends the question being read at a line that cannot go on with it.
bool end_question(reader *r)
{
	if (r->q != nullptr && r->choices < AIKEN_CHOICES_MIN)
		return fail(r, r->line,
		    "a question needs two to five choices, A to E; this one has %d",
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
	if (r->out->count == AIKEN_QUESTIONS_MAX)
		return fail(r, r->line, "more than %d questions", (int)AIKEN_QUESTIONS_MAX);
	r->q = &r->out->questions[r->out->count++];
	*r->q = aiken_question{};
	r->q->line = r->line;
	t += own_number(t);
	r->text_len = std::strlen(t);
	std::memcpy(r->q->text, t, r->text_len + 1);
	r->choices = 0;
	r->answered = false;
	return true;
}

// A further line of the question, its leading blanks kept.
bool go_on(reader *r, const char *line)
{
	std::size_t n = std::strlen(line);
	if (r->text_len + 1 + n > AIKEN_TEXT_MAX)
		return fail(r, r->line, "a question over %d bytes", (int)AIKEN_TEXT_MAX);
	r->q->text[r->text_len++] = '\n';
	std::memcpy(r->q->text + r->text_len, line, n + 1);
	r->text_len += n;
	return true;
}

// "A or B", "A, B or C", and so on to the question's last choice.
bool bad_answer(reader *r)
{
	char letters[48];
	std::size_t o = 0;
	for (std::size_t i = 0; i < r->choices; i++) {
		if (i > 0) {
			const char *between = i + 1 == r->choices ? worded(r, " or ") : ", ";
			std::memcpy(letters + o, between, std::strlen(between));
			o += std::strlen(between);
		}
		letters[o++] = (char)('A' + i);
	}
	letters[o] = '\0';
	(void)std::snprintf(fault(r, r->line), REASON, worded(r, "the ANSWER must be %s"), letters);
	return false;
}

bool answer(reader *r, const char *rest)
{
	if (rest[0] < 'A' || rest[0] >= 'A' + (int)r->choices || rest[1] != '\0')
		return bad_answer(r);
	r->q->answer = rest[0] - 'A' + 1;
	r->q->answer_line = r->line;
	r->answered = true;
	return true;
}

// A line in place of a choice or an ANSWER that was meant as one.
bool misread(reader *r, const char *t)
{
	char want = (char)('A' + r->choices);
	if (r->choices < AIKEN_CHOICES_MAX &&
	    misread_choice(t, want, r->choices > 0, r->words, fault(r, r->line), REASON))
		return true;
	return r->choices > 0 && misread_answer(t, r->words, fault(r, r->line), REASON);
}

// line: the line in CP949, its trailing blanks gone.
bool read_line(reader *r, const char *line)
{
	const char *t = skip_blanks(line), *rest;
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
	if (letter == 0 && misread(r, t))
		return false;
	// Every line up to the first choice is the question's.
	if (letter == 0 && r->choices == 0)
		return go_on(r, line);
	if (r->choices < AIKEN_CHOICES_MAX && letter != 0) {
		char want = (char)('A' + r->choices);
		if (letter != want)
			return fail(r, r->line, "choice %c where %c should stand", (int)letter,
			    (int)want);
		if (*rest == '\0')
			return fail(r, r->line, "choice %c has no text", (int)letter);
		std::memcpy(r->q->choices[r->choices++], rest, std::strlen(rest) + 1);
		r->q->choice_count = (int)r->choices;
		return true;
	}
	if (letter != 0)
		return fail(r, r->line,
		    "a question has five choices at most, A to E; this one has a sixth, %c",
		    (int)letter);
	if (r->choices < AIKEN_CHOICES_MIN)
		return end_question(r);
	if (is_answer(t, &rest))
		return answer(r, rest);
	return fail(r, r->line, "a blank line or an ANSWER line must end a question");
}

} // namespace

bool aiken_parse(const unsigned char *bytes, std::size_t len, aiken_sheet *out, aiken_error *err,
    const aiken_words *words)
{
	out->count = 0;
	*err = aiken_error{};
	reader r = {out, err, words, UTF8, 0, nullptr, 0, 0, false};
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
		// A CR ends a line only before its LF, as in an answer file.
		if (end != nullptr && stop > at && p[stop - 1] == '\r')
			stop--;
		if (stop - at > AIKEN_LINE_MAX)
			return fail(&r, r.line, "a line over %d bytes", (int)AIKEN_LINE_MAX);
		// Blanks at the end are not the text's; those at the start, the
		// question's further lines keep.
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
