/*
 * Puts texts on con_out, whole or broken into rows, and flushes once after the last piece of a
 * text, not after each piece.
 */
#include "console/screen.h"

#include "console/backend.h"
#include "console/standard.h"
#include "console/wrap.h"

void con_ask_box_columns()
{
	sys_ask_box_columns(&con_in, &con_out);
}

int con_put_line(const char *text)
{
	int r = con_put(&con_out, text);
	con_put(&con_out, "\n");
	con_flush_if_unbuffered(&con_out);
	return r;
}

std::size_t con_screen_width()
{
	return (std::size_t)sys_screen_width(&con_out);
}

int con_put_wrapped(const char *text)
{
	wrap_row rows[WRAP_ROWS];
	// The width is asked for at each call, so a window resized between two texts is followed.
	std::size_t n = wrap_text(text, con_screen_width(), rows);
	int r = 0;
	for (std::size_t i = 0; i < n; i++) {
		for (std::size_t b = 0; b < rows[i].indent; b++)
			r |= con_put(&con_out, " ");
		// A row is a span inside text with no '\0' of its own, so it is written by length.
		r |= stream_write(&con_out, text + rows[i].start, rows[i].len);
		con_put(&con_out, "\n");
	}
	con_flush_if_unbuffered(&con_out);
	return r;
}

void con_put_text(const char *text)
{
	con_put(&con_out, text);
	con_flush_if_unbuffered(&con_out);
}

void con_clear()
{
	sys_clear(&con_out);
}
