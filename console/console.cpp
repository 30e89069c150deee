#include "console.h"

#include <cstdlib>
#include <cstring>

#include "backend.h"

// The standard streams and the one file the program writes.
static stream con_in, con_out, con_err, con_file;
static const char *con_file_name;

static void flush_all()
{
	// The answers first: a stalled terminal must not keep them back.
	stream_flush(&con_file);
	stream_flush(&con_out);
	stream_flush(&con_err);
}

void con_start()
{
	sys_start(&con_in, &con_out, &con_err);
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

void con_put_text(const char *text)
{
	put(&con_out, text);
	done(&con_out);
}

void con_warn(const char *what, const char *why)
{
	put(&con_err, "exam: ");
	put(&con_err, what);
	put(&con_err, ": ");
	put(&con_err, why);
	put(&con_err, "\n");
	done(&con_err);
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
	if (!sys_open_write(&con_file, name, why)) {
		con_file = stream{};
		return nullptr;
	}
	con_file_name = name;
	return &con_file;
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
	put(f, p);
	put(f, text);
}

int con_close(stream *f, const char **why)
{
	int r = stream_flush(f);
	if (r != 0)
		*why = sys_write_error();
	// A close may report a write that failed late; the first failure is told.
	if (!sys_close(f, r == 0 ? why : nullptr))
		r = -1;
	*f = stream{};
	return r;
}

void con_exit(int status)
{
	// Answers that cannot be written outrank whatever ended the quiz.
	const char *why;
	if (con_file.write != nullptr && con_close(&con_file, &why) != 0) {
		con_warn(con_file_name, why);
		status = CON_EXIT_LOST;
	}
	std::exit(status);
}
