#include "console/console.h"

#include <cstdlib>
#include <cstring>

#include "console/backend.h"
#include "console/wrap.h"

// The standard streams and the one file the program writes; standard
// output's bytes as they are, for data.
static stream con_in, con_out, con_err, con_file, con_data;
static const char *con_file_name;
static const char *con_program;
static const char *keep_prompt;
// For output whose failed write was met before, its reason gone since.
static const char lost_output[] = N_("some of the output could not be written");

static void flush_all()
{
	// The answers first: a stalled terminal must not keep them back.
	sys_hold_ends();
	stream_flush(&con_file);
	sys_allow_ends();
	stream_flush(&con_out);
	stream_flush(&con_data);
	stream_flush(&con_err);
}

// Writes out and closes the answer file if it is open; false, once it has
// said why, when its lines did not all reach it. Run at every end, those
// the system brings included, so it uses only the streams' own hooks.
static bool save_answers()
{
	const char *why;
	sys_hold_ends();
	bool kept = con_file.write == nullptr || con_close(&con_file, &why) == 0;
	if (!kept)
		con_warn(con_file_name, why);
	sys_allow_ends();
	return kept;
}

bool con_start(const char *program)
{
	con_program = program;
	const char *set = nullptr;
	const char *unshown = sys_start(&con_in, &con_out, &con_err, save_answers, &set);
	// The first of the 32 that every C library takes.
	(void)std::atexit(flush_all);
	if (unshown != nullptr) {
		con_warn(set, unshown);
		return false;
	}
	return true;
}

static int put(stream *s, const char *text)
{
	return stream_write(s, text, std::strlen(text));
}

static void flush_if_unbuffered(stream *s)
{
	if (s->flags & ST_UNBUF)
		stream_flush(s);
}

int con_put_line(const char *text)
{
	int r = put(&con_out, text);
	put(&con_out, "\n");
	flush_if_unbuffered(&con_out);
	return r;
}

std::size_t con_screen_width()
{
	return (std::size_t)sys_screen_width(&con_out);
}

int con_put_wrapped(const char *text)
{
	wrap_row rows[WRAP_ROWS];
	std::size_t n = wrap_text(text, con_screen_width(), rows);
	int r = 0;
	for (std::size_t i = 0; i < n; i++) {
		for (std::size_t b = 0; b < rows[i].indent; b++)
			r |= put(&con_out, " ");
		r |= stream_write(&con_out, text + rows[i].start, rows[i].len);
		put(&con_out, "\n");
	}
	flush_if_unbuffered(&con_out);
	return r;
}

void con_put_text(const char *text)
{
	put(&con_out, text);
	flush_if_unbuffered(&con_out);
}

void con_put_error(const char *text)
{
	put(&con_err, text);
	flush_if_unbuffered(&con_err);
}

// "program: what: why", or "program: what:line: why" with a line.
static void warn(const char *what, const char *line, const char *why)
{
	sys_hold_ends();
	put(&con_err, con_program);
	put(&con_err, ": ");
	put(&con_err, what);
	if (line != nullptr) {
		put(&con_err, ":");
		put(&con_err, line);
	}
	put(&con_err, ": ");
	put(&con_err, con_text(why));
	put(&con_err, "\n");
	flush_if_unbuffered(&con_err);
	sys_allow_ends();
}

void con_warn(const char *what, const char *why)
{
	warn(what, nullptr, why);
}

void con_warn_at(const char *what, std::size_t line, const char *why)
{
	if (line == 0) {
		warn(what, nullptr, why);
		return;
	}
	char digits[CON_DECIMAL_MAX];
	con_decimal(line, digits);
	warn(what, digits, why);
}

int con_get_char()
{
	return stream_getc(&con_in);
}

int con_get_char_buffered()
{
	return stream_getc_buffered(&con_in);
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

int con_flush_output(const char **why)
{
	int r = stream_flush(&con_out) | stream_flush(&con_data);
	if (r != 0)
		*why = sys_write_error();
	else if (((con_out.flags | con_data.flags) & ST_ERROR) != 0) {
		*why = lost_output;
		r = -1;
	}
	return r;
}

void con_put_data(const char *bytes, std::size_t len)
{
	if (con_data.write == nullptr) {
		sys_data_out(&con_data);
		stream_flush(&con_out);
	}
	stream_write(&con_data, bytes, len);
}

void con_put_raw(const char *bytes, std::size_t len)
{
	con_put_data(bytes, 0);
	con_data.flags |= ST_RAW;
	stream_write(&con_data, bytes, len);
	con_data.flags &= ~ST_RAW;
}

stream *con_open_write(const char *name, const char **why)
{
	if (con_file.write != nullptr) {
		*why = N_("too many open files");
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

std::size_t con_decimal(std::uint64_t v, char *out)
{
	char reversed[CON_DECIMAL_MAX];
	std::size_t n = 0;
	do
		reversed[n++] = (char)('0' + v % 10);
	while ((v /= 10) != 0);
	for (std::size_t i = 0; i < n; i++)
		out[i] = reversed[n - 1 - i];
	out[n] = '\0';
	return n;
}

void con_print_int(stream *f, std::int32_t value, const char *text)
{
	char digits[1 + CON_DECIMAL_MAX];
	std::int64_t v = value;
	digits[0] = '-';
	con_decimal((std::uint64_t)(v < 0 ? -v : v), digits + 1);
	// The line goes in whole or not at all, whatever end comes meanwhile.
	sys_hold_ends();
	put(f, v < 0 ? digits : digits + 1);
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

void con_arguments(int *argc, char ***argv)
{
	sys_arguments(argc, argv);
}

int con_read_file(const char *name, unsigned char *buf, std::size_t size, std::size_t *len,
    const char **why)
{
	*len = 0;
	return sys_read_file(name, buf, size, len, why) ? 0 : -1;
}

const char *con_text(const char *msgid)
{
	return sys_text(msgid);
}

const char *con_text_plural(const plural_text &text, std::size_t n)
{
	return sys_text_plural(text.one, text.many, (unsigned long)n);
}

void con_report_output()
{
	sys_report_out(&con_out);
}

void con_keep_window(const char *prompt)
{
	keep_prompt = prompt;
}

void con_exit(int status)
{
	// Answers that cannot be written outrank whatever ended the quiz.
	int s = save_answers() ? status : CON_EXIT_LOST;
	if (s != 0 && keep_prompt != nullptr && sys_window_closes(&con_in, &con_out)) {
		con_put_line(keep_prompt);
		sys_wait_for_enter(&con_in);
	}
	std::exit(s);
}
