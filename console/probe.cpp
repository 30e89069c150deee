#include "probe.h"

#include <cstring>

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include "fd.h"

namespace {

int terminal = -1;
termios saved;
volatile sig_atomic_t changed;

// What the examinee typed while the answer was awaited, and an end of
// input typed then: the reader takes them first.
unsigned char ahead[4096];
std::size_t ahead_len, ahead_pos;
bool ahead_eof;
// No answer came in time; one may come yet.
bool answer_late;

// The length of the cursor report CSI row ; column R that p[0, n) starts
// with, and its column; 0 when it starts with none.
std::size_t report_len(const unsigned char *p, std::size_t n, int *column)
{
	std::size_t i = 0;
	if (n < 2 || p[i++] != '\033' || p[i++] != '[')
		return 0;
	// The row, then the column.
	static const unsigned char ends[] = {';', 'R'};
	for (unsigned char end : ends) {
		int value = 0;
		std::size_t digits = 0;
		for (; i < n && p[i] >= '0' && p[i] <= '9' && digits < 4; i++, digits++)
			value = value * 10 + (p[i] - '0');
		if (digits == 0 || i == n || p[i++] != end)
			return 0;
		*column = value;
	}
	return i;
}

// Where in p[0, n) a cursor report starts, or n.
std::size_t find_report(const unsigned char *p, std::size_t n, std::size_t *len, int *column)
{
	for (std::size_t i = 0; i < n; i++)
		if (p[i] == '\033' && (*len = report_len(p + i, n - i, column)) > 0)
			return i;
	return n;
}

long elapsed_ms(const timespec &since)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Reads the terminal's lines until one ends in the report; what comes
// before it is the examinee's. The column, or 0 when none came in time.
int await_report(int in)
{
	timespec start;
	clock_gettime(CLOCK_MONOTONIC, &start);
	for (;;) {
		long left = PROBE_WAIT_MS - elapsed_ms(start);
		pollfd p = {in, POLLIN, 0};
		if (left <= 0 || ahead_len == sizeof ahead)
			break;
		int ready = poll(&p, 1, (int)left);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		unsigned char *line = ahead + ahead_len;
		long n = fd_read(in, line, sizeof ahead - ahead_len);
		if (n < 0 || (n == 0 && (p.revents & (POLLHUP | POLLERR)) != 0))
			return 0;
		if (n == 0) {
			ahead_eof = true;
			continue;
		}
		std::size_t len, at;
		int column;
		at = find_report(line, (std::size_t)n, &len, &column);
		if (at < (std::size_t)n && at + len == (std::size_t)n) {
			ahead_len += at;
			return column;
		}
		ahead_len += (std::size_t)n;
	}
	answer_late = true;
	return 0;
}

// Reads the terminal itself, without a report that came late.
long read_terminal(int fd, unsigned char *buf, std::size_t len)
{
	for (;;) {
		long n = fd_read(fd, buf, len);
		if (n <= 0 || !answer_late)
			return n;
		std::size_t rlen;
		int column;
		std::size_t at = find_report(buf, (std::size_t)n, &rlen, &column);
		if (at == (std::size_t)n)
			return n;
		std::memmove(buf + at, buf + at + rlen, (std::size_t)n - at - rlen);
		answer_late = false;
		n -= (long)rlen;
		if (n > 0)
			return n;
	}
}

} // namespace

int probe_columns(int in, int out, const char *glyph, std::size_t glyph_len,
    const terminfo_seq &ask, const terminfo_seq &erase)
{
	if (tcgetattr(in, &saved) != 0 || (saved.c_lflag & ICANON) == 0)
		return 0;
	termios quiet = saved;
	quiet.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
	// The report's last byte ends a line, so that it is read whole while
	// a line the examinee types meanwhile still edits as usual.
	quiet.c_cc[VEOL] = 'R';
	terminal = in;
	changed = 1;
	if (tcsetattr(in, TCSANOW, &quiet) != 0) {
		changed = 0;
		return 0;
	}
	int column = 0;
	if (fd_write_all(out, "\r", 1) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, ask.text, ask.len))
		column = await_report(in);
	probe_restore();
	fd_write_all(out, erase.text, erase.len);
	return column == 2 || column == 3 ? column - 1 : 0;
}

void probe_restore()
{
	if (changed) {
		tcsetattr(terminal, TCSANOW, &saved);
		changed = 0;
	}
}

long probe_read(int fd, unsigned char *buf, std::size_t len)
{
	if (ahead_pos == ahead_len) {
		if (ahead_eof) {
			ahead_eof = false;
			return 0;
		}
		return read_terminal(fd, buf, len);
	}
	std::size_t n = ahead_len - ahead_pos < len ? ahead_len - ahead_pos : len;
	std::memcpy(buf, ahead + ahead_pos, n);
	ahead_pos += n;
	// A line not yet ended goes with its rest, as the terminal hands it over.
	if (ahead_pos == ahead_len && buf[n - 1] != '\n' && n < len && !ahead_eof) {
		long more = read_terminal(fd, buf + n, len - n);
		if (more > 0)
			n += (std::size_t)more;
	}
	return (long)n;
}
