#include "console/wrap.h"

#include <cstring>

// Whether text[0, len) is all digits.
static bool digits(const char *text, std::size_t len)
{
	for (std::size_t i = 0; i < len; i++)
		if (text[i] < '0' || text[i] > '9')
			return false;
	return true;
}

// The columns of the line's prefix (":> 2. ", ":> - 1. "): its first words,
// none with a letter or a byte outside ASCII, up to the number with a full
// stop that ends them, and the blank after it; whatever the text after them
// begins with. 0 for a line without.
static std::size_t prefix_columns(const char *text)
{
	std::size_t word = 0; // where the word at i began
	for (std::size_t i = 0; text[i] != '\0'; i++) {
		auto c = (unsigned char)text[i];
		if (c >= 0x80 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
			return 0;
		if (c == ' ')
			word = i + 1;
		else if (c == '.' && i > word && text[i + 1] == ' ' &&
		    digits(text + word, i - word))
			return i + 2;
	}
	return 0;
}

// The last blank in text that leaves at most room columns before it; where
// the first word is wider than that, the blank after it, so that the word
// goes out whole and the rest is broken again. 0 when there is none past
// the start and the blanks that indent it (from of them).
static std::size_t break_at(const char *text, std::size_t room, std::size_t from)
{
	std::size_t cut = 0;
	for (std::size_t i = from + 1; text[i] != '\0' && (i <= room || cut == 0); i++)
		if (text[i] == ' ')
			cut = i;
	return cut;
}

std::size_t wrap_text(const char *text, std::size_t width, wrap_row (&rows)[WRAP_ROWS])
{
	std::size_t len = std::strlen(text), n = 0, at = 0, indent = 0;
	if (width != 0 && len > width) {
		// A line indented by blanks of its own (a line of code) goes on
		// under its text as well. Past half the row, an indent would leave
		// too little beside it.
		std::size_t lead = 0;
		while (text[lead] == ' ')
			lead++;
		std::size_t hang = lead != 0 ? lead : prefix_columns(text);
		if (hang * 2 > width)
			hang = 0;
		// What fits goes out whole, and so does a word wider than the
		// room, on a row of its own: the screen wraps that one itself.
		while (n + 1 < WRAP_ROWS) {
			std::size_t room = width - indent;
			std::size_t cut =
			    len - at > room ? break_at(text + at, room, at == 0 ? lead : 0) : 0;
			if (cut == 0)
				break;
			rows[n++] = {indent, at, cut};
			at += cut + 1;
			indent = hang;
		}
	}
	rows[n++] = {indent, at, len - at};
	return n;
}
