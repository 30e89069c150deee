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
volatile sig_atomic_t changed; // the terminal's modes are the wait's

// What the examinee typed during the wait, read by read as the terminal
// handed it over: each line, each end of input where it was typed.
struct typed_read {
	std::size_t at, len; // in ahead; no bytes is an end of input
	bool cut; // a report or an 'R' ended it: its line goes on
};
unsigned char ahead[4096];
std::size_t ahead_len;
typed_read reads[256];
std::size_t reads_len, reads_pos;
// Reports asked for that have not come; each may come yet, and is taken
// out of the input when it does.
int owed;
// Where the cursor was at each report, in the order they came.
struct position {
	int row, column;
} reported[2];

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

// Takes the owed reports out of p[0, n), keeping where each said the
// cursor was, and lowers owed; the length left.
std::size_t take_out_reports(unsigned char *p, std::size_t n)
{
	std::size_t i = 0;
	while (owed > 0 && i < n) {
		std::size_t len = report_len(p + i, n - i, &reported[2 - owed]);
		if (len == 0) {
			i++;
			continue;
		}
		std::memmove(p + i, p + i + len, n - i - len);
		n -= len;
		owed--;
	}
	return n;
}

// Adds one read of n bytes at ahead[ahead_len] to the queue, the reports
// taken out; a read that held nothing else is dropped.
void queue_read(long n)
{
	unsigned char *line = ahead + ahead_len;
	bool cut = n > 0 && line[n - 1] == 'R';
	std::size_t len = n > 0 ? take_out_reports(line, (std::size_t)n) : 0;
	if (len == 0 && n > 0)
		return;
	reads[reads_len++] = {ahead_len, len, cut};
	ahead_len += len;
}

long ms_since(const timespec &then)
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (now.tv_sec - then.tv_sec) * 1000 + (now.tv_nsec - then.tv_nsec) / 1000000;
}

// Queues what the terminal hands over until both reports are in, the
// wait is over, the examinee stopped the program, or the queue is full:
// how many came. A hang-up leaves nothing owed: nothing more comes.
int await_reports(int in, const timespec &asked)
{
	owed = 2;
	while (owed > 0 && changed && ahead_len < sizeof ahead &&
	    reads_len < sizeof reads / sizeof reads[0]) {
		long left = PROBE_WAIT_MS - ms_since(asked);
		pollfd p = {in, POLLIN, 0};
		int ready = left > 0 ? poll(&p, 1, (int)left) : 0;
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		long n = fd_read(in, ahead + ahead_len, sizeof ahead - ahead_len);
		if (n < 0 || (n == 0 && (p.revents & (POLLHUP | POLLERR)) != 0)) {
			owed = 0;
			return 0;
		}
		queue_read(n);
	}
	return 2 - owed;
}

// Ctrl+Z during the wait: the shell gets the modes the program found, and
// once continued the program goes on in them, the wait over.
void on_stop(int)
{
	int e = errno;
	probe_restore();
	struct sigaction dfl = {};
	dfl.sa_handler = SIG_DFL;
	(void)sigaction(SIGTSTP, &dfl, nullptr);
	(void)raise(SIGTSTP);
	sigset_t just;
	sigemptyset(&just);
	sigaddset(&just, SIGTSTP);
	(void)sigprocmask(SIG_UNBLOCK, &just, nullptr);
	errno = e;
}

// Reads the terminal itself, without the reports that came late.
long read_terminal(int fd, unsigned char *buf, std::size_t len)
{
	for (;;) {
		long n = fd_read(fd, buf, len);
		if (n <= 0)
			return n;
		// A read that held nothing but late reports is none: read again.
		if ((n = (long)take_out_reports(buf, (std::size_t)n)) > 0)
			return n;
	}
}

} // namespace

int probe_char_width(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs)
{
	if (tcgetattr(in, &saved) != 0)
		return 0;
	termios quiet = saved;
	// The answers are not echoed, and a report's last byte ends a line, so
	// that it is read whole while a line typed meanwhile still edits.
	quiet.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
	quiet.c_cc[VEOL] = 'R';
	terminal = in;
	ahead_len = reads_len = reads_pos = 0;
	struct sigaction stop = {}, before;
	stop.sa_handler = on_stop;
	// Where stopping is ignored, as without job control, it stays so.
	bool catch_stop = sigaction(SIGTSTP, nullptr, &before) == 0 && before.sa_handler == SIG_DFL;
	if (catch_stop)
		(void)sigaction(SIGTSTP, &stop, nullptr);
	changed = 1;
	timespec asked;
	clock_gettime(CLOCK_MONOTONIC, &asked);
	// Asked before and after the glyph, with no wait between: one round trip.
	int came = 0;
	if (tcsetattr(in, TCSANOW, &quiet) == 0 &&
	    fd_write_all(out, seqs.save.text, seqs.save.len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len))
		came = await_reports(in, asked);
	probe_restore();
	if (catch_stop)
		(void)sigaction(SIGTSTP, &before, nullptr);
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
	while (reads_pos < reads_len) {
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
	}
	// The rest of a line cut short is still with the terminal.
	long more = n < len ? read_terminal(fd, buf + n, len - n) : 0;
	return n == 0 ? more : more > 0 ? (long)n + more : (long)n;
}
