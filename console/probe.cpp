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

// What the examinee typed while the answers were awaited, read by read as
// the terminal handed it over, so that the reader is handed it the same
// way: each line, each end of input where it was typed.
struct typed_read {
	std::size_t at, len; // in ahead; no bytes is an end of input
	bool cut; // a report or an 'R' ended it: its line goes on
};
unsigned char ahead[4096];
std::size_t ahead_len;
typed_read reads[256];
std::size_t reads_len, reads_pos;
// Reports asked for that did not come in time; each may come yet.
int owed;

struct position {
	int row, column;
};

// The length of the cursor report CSI row ; column R that p[0, n) starts
// with, and the position; 0 when it starts with none.
std::size_t report_len(const unsigned char *p, std::size_t n, position *at)
{
	std::size_t i = 0;
	if (n < 2 || p[i++] != '\033' || p[i++] != '[')
		return 0;
	static const unsigned char ends[] = {';', 'R'};
	int values[2];
	for (int k = 0; k < 2; k++) {
		int value = 0;
		std::size_t digits = 0;
		for (; i < n && p[i] >= '0' && p[i] <= '9' && digits < 4; i++, digits++)
			value = value * 10 + (p[i] - '0');
		if (digits == 0 || i == n || p[i++] != ends[k])
			return 0;
		values[k] = value;
	}
	*at = {values[0], values[1]};
	return i;
}

// Where in p[0, n) a cursor report starts, or n.
std::size_t find_report(const unsigned char *p, std::size_t n, std::size_t *len, position *at)
{
	for (std::size_t i = 0; i < n; i++)
		if (p[i] == '\033' && (*len = report_len(p + i, n - i, at)) > 0)
			return i;
	return n;
}

long elapsed_ms(const timespec &since)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// Reads the terminal's lines until both reports have come, each ending a
// line; what comes around them is the examinee's. How many came in time.
int await_reports(int in, position got[2])
{
	timespec start;
	clock_gettime(CLOCK_MONOTONIC, &start);
	int came = 0;
	while (came < 2 && ahead_len < sizeof ahead && reads_len < sizeof reads / sizeof reads[0]) {
		long left = PROBE_WAIT_MS - elapsed_ms(start);
		pollfd p = {in, POLLIN, 0};
		if (left <= 0)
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
		std::size_t len = (std::size_t)n, rlen;
		std::size_t at = find_report(line, len, &rlen, &got[came]);
		bool report = at < len && at + rlen == len;
		if (report) {
			came++;
			len = at;
		}
		if (len > 0 || n == 0)
			reads[reads_len++] = {ahead_len, len,
			    report || (len > 0 && line[len - 1] == 'R')};
		ahead_len += len;
	}
	owed = 2 - came;
	return came;
}

// Reads the terminal itself, without the reports that came late.
long read_terminal(int fd, unsigned char *buf, std::size_t len)
{
	for (;;) {
		long n = fd_read(fd, buf, len);
		bool data = n > 0;
		std::size_t at, rlen;
		position pos;
		while (n > 0 && owed > 0 &&
		    (at = find_report(buf, (std::size_t)n, &rlen, &pos)) < (std::size_t)n) {
			std::memmove(buf + at, buf + at + rlen, (std::size_t)n - at - rlen);
			n -= (long)rlen;
			owed--;
		}
		// A read that held nothing but late reports is none: read again.
		if (n > 0 || !data)
			return n;
	}
}

} // namespace

int probe_char_width(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs)
{
	if (tcgetattr(in, &saved) != 0 || (saved.c_lflag & ICANON) == 0)
		return 0;
	termios quiet = saved;
	quiet.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
	// A report's last byte ends a line, so that it is read whole while a
	// line the examinee types meanwhile still edits as usual.
	quiet.c_cc[VEOL] = 'R';
	terminal = in;
	changed = 1;
	if (tcsetattr(in, TCSANOW, &quiet) != 0) {
		changed = 0;
		return 0;
	}
	// Asked before and after the glyph, with no wait between: one round trip.
	position got[2];
	int came = 0;
	if (fd_write_all(out, seqs.save.text, seqs.save.len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len))
		came = await_reports(in, got);
	probe_restore();
	fd_write_all(out, seqs.erase.text, seqs.erase.len);
	if (came < 2 || got[0].row != got[1].row)
		return 0;
	int width = got[1].column - got[0].column;
	return width == 1 || width == 2 ? width : 0;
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
	if (reads_pos == reads_len)
		return read_terminal(fd, buf, len);
	std::size_t n = 0;
	for (;;) {
		typed_read &r = reads[reads_pos];
		if (r.len == 0) {
			// An end of input; after characters it hands them over.
			reads_pos++;
			return (long)n;
		}
		std::size_t take = r.len < len - n ? r.len : len - n;
		std::memcpy(buf + n, ahead + r.at, take);
		n += take;
		if (take < r.len) {
			r.at += take;
			r.len -= take;
			return (long)n;
		}
		reads_pos++;
		if (!r.cut)
			return (long)n;
		if (reads_pos == reads_len) {
			// The rest of its line is still with the terminal.
			long more = n < len ? read_terminal(fd, buf + n, len - n) : 0;
			return more > 0 ? (long)n + more : (long)n;
		}
	}
}
