#include <cstring>
#include <initializer_list>

#include "console/input.h"
#include "console/process.h"
#include "console/screen.h"
#include "quiz/quiz.h"
#include "quiz/texts.h"

// The banner in a box as wide as the screen allows. Each line keeps its
// left edge, as much of its middle as fits, and its right edge: box
// characters are two bytes and two columns, so an even width cuts a rule
// between two of them, and a text loses only the blanks after it.
static void show_banner(std::size_t width)
{
	std::size_t box =
	    width == 0 || width >= BANNER_WIDTH ? BANNER_WIDTH : width & ~(std::size_t)1;
	if (box >= BANNER_NARROWEST) {
		for (const banner_line &l : banner) {
			banner_line fitted{};
			std::memcpy(fitted.text, l.text, box - 2);
			std::memcpy(fitted.text + box - 2, l.text + BANNER_WIDTH - 2, 2);
			con_put_line(fitted.text);
		}
		return;
	}
	// Narrower than any box that holds them: the texts alone, broken at
	// blanks as the questions are, rather than a box the screen shatters.
	for (std::size_t i = 1; i + 1 < BANNER_LINES; i++) {
		banner_line text{};
		std::size_t len = BANNER_INNER;
		while (len > 0 && banner[i].text[2 + len - 1] == ' ')
			len--;
		std::memcpy(text.text, banner[i].text + 2, len);
		con_put_wrapped(text.text);
	}
}

// Whether the reply begins with Y or y, or with the ㅛ that the Y key types
// in Hangul mode, in either of its forms. Only its first character counts,
// and the rest of the line stays for question 1. The bytes after the first
// are taken as far as they match, and only from the read that brought it:
// a character comes whole, and a reply that declines is never waited on.
static bool reply_starts()
{
	int c = con_get_char();
	if (con_upper(c) == 'Y')
		return true;
	for (const char *form : {hangul_y, hangul_y_utf8}) {
		if (c != (unsigned char)form[0])
			continue;
		for (const char *p = form + 1; *p != '\0'; p++)
			if (con_get_char_buffered() != (unsigned char)*p)
				return false;
		return true;
	}
	return false;
}

void show_intro()
{
	// Asked here, not at the start, so that the usage, the marking and
	// every refusal never write the question or wait for its answer.
	con_ask_box_columns();
	show_banner(con_screen_width());
	con_put_text(start_prompt);

	if (reply_starts()) {
		con_clear();
		return;
	}
	con_put_line(closing_word);
	sys_sleep(decline_pause_ms);
	con_exit(0);
}
