#include "probe.h"

#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include "fd.h"

namespace {

int terminal = -1, screen = -1;
termios saved, quiet;
volatile sig_atomic_t changed;
timespec asked; // when the question went out

// What the examinee typed while the modes were quiet, read by read as the
// terminal handed it over, so that the reader is handed it the same way:
// each line, each end of input where it was typed.
struct typed_read {
	std::size_t at, len; // in ahead; no bytes is an end of input
	bool cut; // a report or an 'R' ended it: its line goes on
	bool shown; // echoed as it was read, or else as it is handed over
};
unsigned char ahead[4096];
std::size_t ahead_len;
typed_read reads[256];
std::size_t reads_len, reads_pos;
// Reports asked for that have not come; each may come yet.
int owed;

struct position {
	int row, column;
};
// Where the cursor was at each report, in the order they came.
position reported[2];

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

// Takes the owed reports out of p[0, n), keeping where each said the
// cursor was; the length left.
std::size_t take_out_reports(unsigned char *p, std::size_t n)
{
	std::size_t at, rlen;
	position pos;
	while (owed > 0 && (at = find_report(p, n, &rlen, &pos)) < n) {
		reported[2 - owed] = pos;
		std::memmove(p + at, p + at + rlen, n - at - rlen);
		n -= rlen;
		owed--;
	}
	return n;
}

// Milliseconds left of the span that began when the question was asked.
int ms_left(int span)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	long gone = (now.tv_sec - asked.tv_sec) * 1000 + (now.tv_nsec - asked.tv_nsec) / 1000000;
	return gone < span ? (int)(span - gone) : 0;
}

// Waits until the terminal has something to say, or the span since the
// question is over: poll's events, or 0. A span of 0 only looks.
int wait_input(int in, int span)
{
	for (;;) {
		int left = ms_left(span);
		if (span > 0 && left == 0)
			return 0;
		pollfd p = {in, POLLIN, 0};
		int ready = poll(&p, 1, left);
		if (ready < 0 && errno == EINTR)
			continue;
		return ready > 0 ? p.revents : 0;
	}
}

bool hung_up(long n, int events)
{
	return n < 0 || (n == 0 && (events & (POLLHUP | POLLERR)) != 0);
}

// Shows what the examinee typed while the terminal did not echo, as its
// echo would have: control characters as ^X where it shows them so.
void echo_typed(const unsigned char *p, std::size_t n)
{
	unsigned char out[2 * sizeof ahead];
	std::size_t o = 0;
	for (std::size_t i = 0; i < n && o + 2 <= sizeof out; i++) {
		unsigned char c = p[i];
		if ((saved.c_lflag & ECHO) == 0) {
			if (c == '\n' && (saved.c_lflag & ECHONL) != 0)
				out[o++] = c;
			continue;
		}
		if ((saved.c_lflag & ECHOCTL) != 0 &&
		    (c == 0x7F || (c < 0x20 && c != '\t' && c != '\n'))) {
			out[o++] = '^';
			c ^= 0x40;
		}
		out[o++] = c;
	}
	fd_write_all(screen, (const char *)out, o);
}

// Queues one read of the examinee's, its n bytes at line, or an end of
// input: the reports taken out; shown, as the echo the terminal did not
// give, unless this is the question's own wait, whose keys show as they
// are handed over. An 'R' that ended the read, a report's or the
// examinee's, leaves its line to go on. False when it held nothing but
// reports.
bool queue_read(unsigned char *line, long n, bool show)
{
	bool cut = n > 0 && line[n - 1] == 'R';
	std::size_t len = n > 0 ? take_out_reports(line, (std::size_t)n) : 0;
	if (len == 0 && n > 0)
		return false;
	if (show)
		echo_typed(line, len);
	reads[reads_len++] = {ahead_len, len, cut, show};
	ahead_len += len;
	return true;
}

bool queue_full()
{
	return ahead_len == sizeof ahead || reads_len == sizeof reads / sizeof reads[0];
}

// Reads the terminal once, after poll gave events, and queues the read as
// queue_read does; false where the terminal hung up.
bool read_and_queue(int in, int events, bool show)
{
	unsigned char *line = ahead + ahead_len;
	long n = fd_read(in, line, sizeof ahead - ahead_len);
	if (hung_up(n, events))
		return false;
	queue_read(line, n, show);
	return true;
}

// Reads the terminal's lines until both reports have come, each ending a
// line; what comes around them is the examinee's. How many came in time;
// those that did not stay owed, unless the terminal hung up.
int await_reports(int in)
{
	owed = 2;
	int events;
	while (owed > 0 && !queue_full() && (events = wait_input(in, PROBE_WAIT_MS)) != 0)
		if (!read_and_queue(in, events, false)) {
			owed = 0;
			return 0;
		}
	return 2 - owed;
}

// Whether c ends a line as the terminal assembles them, where it
// echoes: a newline, an end of line or of input.
bool ends_line(unsigned char c)
{
	if (c == '\n')
		return true;
	static const int ends[] = {VEOL, VEOL2, VEOF};
	for (int i : ends)
		if (saved.c_cc[i] != _POSIX_VDISABLE && c == saved.c_cc[i])
			return true;
	return false;
}

// Queues what a read of the terminal gave while it did not assemble
// lines: the line begun, to be joined to its rest, and any keys that came
// meanwhile, whose whole lines are handed over each as its own read, as
// the terminal would have. An end of input is not a character.
void queue_unassembled(unsigned char *line, std::size_t n)
{
	while (n > 0 && !queue_full()) {
		std::size_t len = 0;
		while (len < n && !ends_line(line[len]))
			len++;
		if (len == n) {
			if (queue_read(line, (long)n, true))
				reads[reads_len - 1].cut = true;
			return;
		}
		std::size_t rest = n - len - 1;
		if (line[len] == saved.c_cc[VEOF])
			std::memmove(line + len, line + len + 1, rest);
		else
			len++;
		if (queue_read(line, (long)len, true))
			reads[reads_len - 1].cut = false;
		// The rest follows what was queued, reports taken out.
		std::memmove(ahead + ahead_len, line + len, rest);
		line = ahead + ahead_len;
		n = rest;
	}
}

// The quiet modes end: no report is owed, or their span is over. What the
// examinee typed meanwhile and the terminal holds was never shown: it is
// taken now, shown, and handed over as typed, the whole lines each as its
// own read, then the line begun, non-canonically, to be joined to its
// rest. Only then does the terminal echo again.
void end_quiet(int in)
{
	int events;
	while (!queue_full() && ((events = wait_input(in, 0)) & POLLIN) != 0)
		if (!read_and_queue(in, events, true))
			break;
	termios raw = quiet;
	raw.c_lflag &= ~(tcflag_t)ICANON;
	raw.c_cc[VMIN] = 0;
	raw.c_cc[VTIME] = 0;
	if (!queue_full() && tcsetattr(in, TCSANOW, &raw) == 0) {
		unsigned char *line = ahead + ahead_len;
		long n = fd_read(in, line, sizeof ahead - ahead_len);
		if (n > 0)
			queue_unassembled(line, (std::size_t)n);
	}
	probe_restore();
}

// While reports are owed and their span lasts, the terminal does not echo:
// one read of it is queued, with the reports taken out and the rest shown
// as it would have shown it. The modes come back once none is owed, or
// at the span's end.
void read_quietly(int in)
{
	if (reads_pos == reads_len)
		ahead_len = reads_len = reads_pos = 0;
	int events = queue_full() ? 0 : wait_input(in, PROBE_LATE_MS);
	if (events == 0) {
		end_quiet(in);
		return;
	}
	// After a hang-up nothing more comes; the terminal's reader says so
	// again.
	if (!read_and_queue(in, events, true))
		probe_restore();
	else if (owed == 0)
		end_quiet(in);
}

// Reads the terminal itself, without the reports that came late.
long read_terminal(int fd, unsigned char *buf, std::size_t len)
{
	for (;;) {
		long n = fd_read(fd, buf, len);
		bool data = n > 0;
		if (n > 0)
			n = (long)take_out_reports(buf, (std::size_t)n);
		// A read that held nothing but late reports is none: read again.
		if (n > 0 || !data)
			return n;
	}
}

// At the end, while reports are owed within their span, they are awaited
// and taken out, so that they do not reach whatever reads the terminal
// next as if typed; with them goes whatever else came.
void finish()
{
	unsigned char line[256];
	while (changed && owed > 0 && (wait_input(terminal, PROBE_LATE_MS) & POLLIN) != 0) {
		long n = fd_read(terminal, line, sizeof line);
		if (n <= 0)
			break;
		take_out_reports(line, (std::size_t)n);
	}
	probe_restore();
}

} // namespace

int probe_char_width(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs)
{
	if (tcgetattr(in, &saved) != 0)
		return 0;
	quiet = saved;
	quiet.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
	// A report's last byte ends a line, so that it is read whole while a
	// line the examinee types meanwhile still edits as usual.
	quiet.c_cc[VEOL] = 'R';
	terminal = in;
	screen = out;
	changed = 1;
	if (tcsetattr(in, TCSANOW, &quiet) != 0) {
		changed = 0;
		return 0;
	}
	// Asked before and after the glyph, with no wait between: one round trip.
	int came = 0;
	clock_gettime(CLOCK_MONOTONIC, &asked);
	if (fd_write_all(out, seqs.save.text, seqs.save.len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len))
		came = await_reports(in);
	// Reports that may yet come are not echoed: the modes stay quiet
	// until they come, or their span ends, or the program does.
	if (owed == 0 || std::atexit(finish) != 0)
		probe_restore();
	fd_write_all(out, seqs.erase.text, seqs.erase.len);
	if (came < 2 || reported[0].row != reported[1].row)
		return 0;
	int width = reported[1].column - reported[0].column;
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
	std::size_t n = 0;
	for (;;) {
		if (reads_pos == reads_len) {
			if (changed) {
				read_quietly(fd);
				continue;
			}
			// The rest of a line cut short is still with the terminal.
			long more = n < len ? read_terminal(fd, buf + n, len - n) : 0;
			return n == 0 ? more : more > 0 ? (long)n + more : (long)n;
		}
		typed_read &r = reads[reads_pos];
		if (r.len == 0) {
			// An end of input; after characters it hands them over.
			reads_pos++;
			return (long)n;
		}
		std::size_t take = r.len < len - n ? r.len : len - n;
		std::memcpy(buf + n, ahead + r.at, take);
		if (!r.shown)
			echo_typed(buf + n, take);
		n += take;
		if (take < r.len) {
			r.at += take;
			r.len -= take;
			return (long)n;
		}
		reads_pos++;
		if (!r.cut)
			return (long)n;
	}
}
