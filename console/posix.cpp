// The console services on a POSIX system: descriptors, a terminal, iconv.
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include "backend.h"
#include "console.h"
#include "display.h"
#include "fd.h"
#include "probe.h"
#include "terminfo.h"

static int fd_of(const stream *s)
{
	return (int)s->handle;
}

static long read_fd(stream *s, unsigned char *buf, std::size_t len)
{
	return fd_read(fd_of(s), buf, len);
}

static long read_probed(stream *s, unsigned char *buf, std::size_t len)
{
	return probe_read(fd_of(s), buf, len);
}

static long write_fd(stream *s, const unsigned char *buf, std::size_t len)
{
	return fd_write(fd_of(s), buf, len);
}

// A terminal whose character set is not CP949 gets each text converted:
// from CP949 to wide characters, then to the terminal's own set.
// NOLINTNEXTLINE(performance-no-int-to-ptr): iconv's own mark of a failed open
static iconv_t from_cp949 = (iconv_t)-1, to_terminal = (iconv_t)-1;

static std::uint32_t decode_cp949(unsigned char lead, unsigned char trail)
{
	char in[2] = {(char)lead, (char)trail}, *ip = in;
	wchar_t wc = 0;
	char *op = (char *)&wc;
	std::size_t il = sizeof in, ol = sizeof wc;
	iconv(from_cp949, nullptr, nullptr, nullptr, nullptr);
	if (iconv(from_cp949, &ip, &il, &op, &ol) == (std::size_t)-1 || ol != 0)
		return 0;
	return (std::uint32_t)wc;
}

// The columns the terminal gives a box character, when it has said so.
static int box_columns;

static bool is_box(std::uint32_t c)
{
	return c >= 0x2500 && c <= 0x257F;
}

static int terminal_columns(std::uint32_t c)
{
	if (box_columns != 0 && is_box(c))
		return box_columns;
	int w = wcwidth((wchar_t)c);
	return w >= 0 ? w : display_columns(c);
}

// Appends c in the terminal's set to out, or as many '?' as it has columns.
static std::size_t encode(std::uint32_t c, char *out, std::size_t room)
{
	if (c < 0x80) {
		out[0] = (char)c;
		return 1;
	}
	wchar_t wc = (wchar_t)c;
	char *ip = (char *)&wc, *op = out;
	std::size_t il = sizeof wc, ol = room;
	iconv(to_terminal, nullptr, nullptr, &op, &ol);
	if (iconv(to_terminal, &ip, &il, &op, &ol) != (std::size_t)-1 &&
	    iconv(to_terminal, nullptr, nullptr, &op, &ol) != (std::size_t)-1)
		return room - ol;
	int w = terminal_columns(c) > 1 ? 2 : 1;
	std::memset(out, '?', (std::size_t)w);
	return (std::size_t)w;
}

static long write_converted(stream *s, const unsigned char *buf, std::size_t len)
{
	// Whole characters only: a stream hands over at most its buffer.
	static std::uint32_t codes[STREAM_BUF];
	static char out[STREAM_BUF * 8];
	std::size_t n = display_decode(buf, len, codes, decode_cp949, terminal_columns);
	std::size_t o = 0;
	for (std::size_t i = 0; i < n; i++)
		o += encode(codes[i], out + o, sizeof out - o);
	return fd_write_all(fd_of(s), out, o) ? (long)len : -1;
}

static bool is_korean_set(const char *set)
{
	static const char *const sets[] = {"CP949", "UHC", "EUC-KR", "EUCKR", "MSCP949"};
	for (const char *k : sets)
		if (strcasecmp(set, k) == 0)
			return true;
	return false;
}

using write_hook = long (*)(stream *, const unsigned char *, std::size_t);

static bool same_terminal(int in, int out)
{
	struct stat a, b;
	return isatty(in) && fstat(in, &a) == 0 && fstat(out, &b) == 0 && a.st_rdev == b.st_rdev &&
	    tcgetpgrp(in) == getpgrp();
}

// Asks the terminal on standard input and output how wide it draws a box
// character, glyph in its own set: 1 or 2 columns, 0 when it cannot say.
static int probe_box(stream *in, const char *glyph, std::size_t len)
{
	probe_seqs seqs;
	if (!same_terminal(0, 1) ||
	    !terminfo_position_request(1, &seqs.ask, &seqs.save, &seqs.erase))
		return 0;
	in->read = read_probed;
	return probe_columns(0, 1, glyph, len, seqs);
}

// Chooses how standard output shows on a terminal: as held, or converted,
// with fillers where the terminal draws a box character narrower than a
// CP949 console does.
static write_hook terminal_writer(stream *in)
{
	// Where it fails the C locale stays, and is taken to be UTF-8 below.
	(void)setlocale(LC_CTYPE, "");
	const char *set = nl_langinfo(CODESET);
	bool korean = is_korean_set(set);
	// A terminal under the C locale is taken to be UTF-8.
	if (strcmp(set, "ANSI_X3.4-1968") == 0 || strcmp(set, "ASCII") == 0)
		set = "UTF-8";
	from_cp949 = iconv_open("WCHAR_T", "CP949");
	// A Korean terminal gets CP949 either way, with fillers or without.
	to_terminal = iconv_open(korean ? "CP949" : set, "WCHAR_T");
	// NOLINTNEXTLINE(performance-no-int-to-ptr): as above
	if (from_cp949 == (iconv_t)-1 || to_terminal == (iconv_t)-1)
		return write_fd;
	char glyph[16];
	std::size_t len = encode(RULE_CHAR, glyph, sizeof glyph);
	if (len > 1)
		box_columns = probe_box(in, glyph, len);
	if (korean)
		return box_columns == 1 ? write_converted : write_fd;
	return write_converted;
}

// The system's words for an error, as the C locale has them. Safe in a
// signal handler where the C library has such a lookup.
static const char *reason(int e)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
	if (const char *text = strerrordesc_np(e))
		return text;
#endif
	return strerror(e);
}

// The ends that an examinee, a terminal or a supervisor causes. Each writes
// out the answers, then ends the process by the same signal, so that
// whoever waits for it sees what ended it.
static const int end_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
static sigset_t ends;
static unsigned ends_held;
static sigset_t mask_before_hold;
static write_out_hook end_write_out;

void sys_hold_ends()
{
	if (ends_held++ == 0)
		(void)sigprocmask(SIG_BLOCK, &ends, &mask_before_hold);
}

void sys_allow_ends()
{
	if (--ends_held == 0)
		(void)sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

static void set_action(int sig, void (*action)(int))
{
	struct sigaction sa = {};
	sa.sa_handler = action;
	// A second end waits for the first, which never returns.
	sa.sa_mask = ends;
	(void)sigaction(sig, &sa, nullptr);
}

static void on_end(int sig)
{
	probe_restore();
	if (!end_write_out())
		_exit(CON_EXIT_LOST);
	set_action(sig, SIG_DFL);
	(void)raise(sig);
	sigset_t just;
	sigemptyset(&just);
	sigaddset(&just, sig);
	(void)sigprocmask(SIG_UNBLOCK, &just, nullptr);
	_exit(128 + sig);
}

static void catch_ends(write_out_hook write_out)
{
	end_write_out = write_out;
	sigemptyset(&ends);
	for (int sig : end_signals)
		sigaddset(&ends, sig);
	for (int sig : end_signals) {
		struct sigaction old = {};
		// One ignored on entry, as under nohup, stays ignored.
		if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
			set_action(sig, on_end);
	}
	// A reader that went away, or a size limit, makes a write fail with its
	// reason, not the process die.
	set_action(SIGPIPE, SIG_IGN);
	set_action(SIGXFSZ, SIG_IGN);
}

void sys_start(stream *in, stream *out, stream *err, write_out_hook write_out)
{
	// A closed 0, 1 or 2 would be handed to the answer file, which would
	// then take the screen's text.
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) != fd)
			_exit(2);
	catch_ends(write_out);

	in->handle = 0;
	in->read = read_fd;
	if (isatty(0))
		in->flags |= ST_CONSOLE;

	out->handle = 1;
	out->write = write_fd;
	if (isatty(1)) {
		out->flags |= ST_UNBUF;
		out->write = terminal_writer(in);
	}

	err->handle = 2;
	err->write = write_fd;
	err->flags |= ST_UNBUF;
}

bool sys_open_write(stream *f, const char *name, const char **why)
{
	int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
	if (fd < 0) {
		*why = reason(errno);
		return false;
	}
	f->handle = fd;
	f->write = write_fd;
	return true;
}

bool sys_close(stream *f, const char **why)
{
	if (close(fd_of(f)) == 0)
		return true;
	if (why != nullptr)
		*why = reason(errno);
	return false;
}

const char *sys_write_error()
{
	return reason(errno);
}

int sys_columns(stream *out)
{
	winsize ws = {};
	if (!isatty(fd_of(out)) || ioctl(fd_of(out), TIOCGWINSZ, &ws) != 0)
		return 0;
	return ws.ws_col;
}

void sys_clear(stream *out)
{
	if (!isatty(fd_of(out)))
		return;
	std::size_t len;
	const char *seq = terminfo_clear(fd_of(out), &len);
	fd_write_all(fd_of(out), seq, len);
}

void sys_sleep(unsigned ms)
{
	timespec left = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
	while (nanosleep(&left, &left) < 0 && errno == EINTR)
		;
}
