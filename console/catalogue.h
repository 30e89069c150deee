// The instructor's texts and the catalogue they come from.
#ifndef CONSOLE_CATALOGUE_H
#define CONSOLE_CATALOGUE_H

#include <cstddef>

// What the program tells the instructor (the usage, the messages, the
// marking) comes from its message catalogue: a text as written here, in
// English, or its translation in the user's language. Such texts and
// con_name_report's names are in the set of the program's arguments:
// UTF-8 on POSIX, CP949 on Windows. N_ marks a text for the catalogue
// where it is defined; con_text looks it up where it is shown.
#define N_(text) text
const char *con_text(const char *msgid);

// A text with a count in it, "%s" for the count: its English form for one
// and for more, and NP_, which marks them for the catalogue.
struct plural_text {
	const char *one, *many;
};
#define NP_(one, many)                                                                             \
	plural_text                                                                                \
	{                                                                                          \
		one, many                                                                          \
	}
// The form for a count of n: one or many in English, the translation's own.
const char *con_text_plural(const plural_text &text, std::size_t n);
// Writes format into out, which holds room bytes, '\0' ended: each "%s"
// the next of a and b, "%1$s" and "%2$s" the one they name, as a
// translation may put them in another order. Returns the length.
std::size_t con_fill(char *out, std::size_t room, const char *format, const char *a,
    const char *b = nullptr);
// Standard output carries the instructor's texts from here on, no longer
// the quiz's: on POSIX in the locale's set with LF line ends, to a terminal
// or a pipe alike; on Windows as the quiz's. Call before the first write.
void con_report_output();
// A file's name in the set of the instructor's texts: UTF-8 where they are,
// else CP949, a character it lacks as '?'.
std::size_t con_name_report(const char *name, char *out, std::size_t room);
// The columns an instructor's text takes on a screen.
std::size_t con_report_columns(const char *text);
// CP949 text s[0, len) in the set of the instructor's texts, into out,
// which holds room bytes: its length. A character the set lacks is '?'.
std::size_t con_report_from_cp949(const char *s, std::size_t len, char *out, std::size_t room);

#endif
