#include "console.h"

#include <cstdlib>
#include <cstring>

#include "backend.h"

// The standard streams and the one file the program writes.
static stream con_in, con_out, con_err, con_file;
static const char *con_file_name;
static const char *keep_prompt;

static void flush_all()
{
	// The answers first: a stalled terminal must not keep them back.
	sys_hold_ends();
	stream_flush(&con_file);
	sys_allow_ends();
	stream_flush(&con_out);
	stream_flush(&con_err);
}

// Writes out and closes the answer file if it is open; false, once it has
// said why, when its lines did not all reach it. Run at every end, those
// the system brings included, so it uses only the streams' own hooks.
static bool write_out()
{
	const char *why;
	sys_hold_ends();
	bool kept = con_file.write == nullptr || con_close(&con_file, &why) == 0;
	if (!kept)
		con_warn(con_file_name, why);
	sys_allow_ends();
	return kept;
}

void con_start()
{
	sys_start(&con_in, &con_out, &con_err, write_out);
	// The first of the 32 that every C library takes.
	(void)std::atexit(flush_all);
}

static int put(stream *s, const char *text)
{
	return stream_write(s, text, std::strlen(text));
}

static void done(stream *s)
{
	if (s->flags & ST_UNBUF)
		stream_flush(s);
}

int con_put_line(const char *text)
{
	int r = put(&con_out, text);
	put(&con_out, "\n");
	done(&con_out);
	return r;
}

// Every display keeps the columns CP949 gives a text, one for each byte: a
// two-byte character is drawn two columns wide or given a filler.
static std::size_t columns(const char *text)
{
	return std::strlen(text);
}

// The columns of the line's marks (":> 2. ", ":> - 1. "): the run of ASCII
// that is not a letter before the first word, up to its last blank.
static std::size_t marks(const char *text)
{
	std::size_t hang = 0;
	for (std::size_t i = 0; text[i] != '\0'; i++) {
		auto c = (unsigned char)text[i];
		if (c >= 0x80 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
			break;
		if (c == ' ')
			hang = i + 1;
	}
	return hang;
}

// The last blank in text that leaves at most room columns before it; where
// the first word is wider than that, the blank after it, so that the word
// goes out whole and the rest is broken again. 0 when there is none past
// the start.
static std::size_t break_at(const char *text, std::size_t room)
{
	std::size_t cut = 0;
	for (std::size_t i = 1; text[i] != '\0' && (i <= room || cut == 0); i++)
		if (text[i] == ' ')
			cut = i;
	return cut;
}

std::size_t con_screen_width()
{
	return (std::size_t)sys_columns(&con_out);
}

int con_put_wrapped(const char *text)
{
	std::size_t width = con_screen_width();
	if (width == 0 || columns(text) <= width)
		return con_put_line(text);
	std::size_t hang = marks(text);
	if (hang * 2 > width)
		hang = 0;
	int r = 0;
	std::size_t indent = 0;
	for (;;) {
		for (std::size_t i = 0; i < indent; i++)
			r |= put(&con_out, " ");
		// What fits goes out whole, and so does a word wider than the
		// room, on a row of its own: the screen wraps that one itself.
		std::size_t room = width - indent;
		std::size_t cut = columns(text) > room ? break_at(text, room) : 0;
		if (cut == 0)
			break;
		r |= stream_write(&con_out, text, cut);
		put(&con_out, "\n");
		text += cut + 1;
		indent = hang;
	}
	r |= put(&con_out, text);
	put(&con_out, "\n");
	done(&con_out);
	return r;
}

void con_put_text(const char *text)
{
	put(&con_out, text);
	done(&con_out);
}

void con_warn(const char *what, const char *why)
{
	sys_hold_ends();
	put(&con_err, "exam: ");
	put(&con_err, what);
	put(&con_err, ": ");
	put(&con_err, why);
	put(&con_err, "\n");
	done(&con_err);
	sys_allow_ends();
}

int con_get_char()
{
	return stream_getc(&con_in);
}

int con_get_number(std::int32_t *target)
{
	return stream_get_number(&con_in, target);
}

int con_upper(int c)
{
	return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

void con_clear()
{
	sys_clear(&con_out);
}

void con_pause(unsigned ms)
{
	sys_sleep(ms);
}

stream *con_open_write(const char *name, const char **why)
{
	if (con_file.write != nullptr) {
		*why = "too many open files";
		return nullptr;
	}
	sys_hold_ends();
	bool opened = sys_open_write(&con_file, name, why);
	if (opened)
		con_file_name = name;
	else
		con_file = stream{};
	sys_allow_ends();
	return opened ? &con_file : nullptr;
}

void con_print_int(stream *f, std::int32_t value, const char *text)
{
	char digits[12], *p = digits + sizeof digits;
	std::int64_t v = value;
	std::uint32_t m = (std::uint32_t)(v < 0 ? -v : v);
	*--p = '\0';
	do
		*--p = (char)('0' + m % 10);
	while ((m /= 10) != 0);
	if (v < 0)
		*--p = '-';
	// The line goes in whole or not at all, whatever end comes meanwhile.
	sys_hold_ends();
	put(f, p);
	put(f, text);
	sys_allow_ends();
}

int con_close(stream *f, const char **why)
{
	sys_hold_ends();
	int r = stream_flush(f);
	if (r != 0)
		*why = sys_write_error();
	// A close may report a write that failed late; the first failure is told.
	if (!sys_close(f, r == 0 ? why : nullptr))
		r = -1;
	*f = stream{};
	sys_allow_ends();
	return r;
}

void con_keep_window(const char *prompt)
{
	keep_prompt = prompt;
}

void con_exit(int status)
{
	// Answers that cannot be written outrank whatever ended the quiz.
	int s = write_out() ? status : CON_EXIT_LOST;
	if (s != 0 && keep_prompt != nullptr && sys_window_closes(&con_in, &con_out)) {
		con_put_line(keep_prompt);
		sys_wait_for_enter(&con_in);
	}
	std::exit(s);
}
