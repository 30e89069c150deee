#include "probe.h"

#include <cstring>

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include "fd.h"

namespace {

int terminal = -1, screen = -1;
termios saved;
volatile sig_atomic_t changed; // the terminal's modes are the wait's
const probe_seqs *volatile erase; // erases the question, until written
// The glyph went on to the next line: the cursor stood at the right margin,
// where what is saved may be the column of the line's last character.
volatile sig_atomic_t wrapped;

// What the examinee typed during the wait, read by read as the terminal
// handed it over: each line, each end of input (no bytes) where it was
// typed. A read that a report or an 'R' ended is cut: its line goes on.
unsigned char ahead[4096];
std::size_t ahead_len, ahead_pos;
std::size_t read_len[256];
bool read_cut[256];
std::size_t reads, reads_taken;
// Reports asked for that have not come: each is taken out of the input
// when it comes, however late. Where each said the cursor was, row and
// column, in the order they came.
int owed;
int reported[2][2];

// A report holds its row and its column in 1 to REPORT_DIGITS digits each:
// up to 9999 rows or columns, more than a screen has.
constexpr std::size_t REPORT_DIGITS = 4;
// The terminal's other replies ending in 'R' are held to the same digits,
// so that what could be a report, one digit over or with a private mark,
// is the terminal's too, while a longer run stays the examinee's keys.
constexpr std::size_t REPLY_PARAMETERS = 2 * REPORT_DIGITS + 2;

// The length of the cursor report CSI row ; column R that p[0, n) starts
// with, and its row and column in at; 0 when it starts with none.
std::size_t report_len(const unsigned char *p, std::size_t n, int *at)
{
	if (n < 2 || p[0] != '\033' || p[1] != '[')
		return 0;
	static const unsigned char ends[] = {';', 'R'};
	int got[2];
	std::size_t i = 2;
	for (int k = 0; k < 2; k++) {
		std::size_t first = i;
		for (got[k] = 0; i < n && i - first < REPORT_DIGITS && p[i] >= '0' && p[i] <= '9';
		     i++)
			got[k] = got[k] * 10 + (p[i] - '0');
		if (i == first || i == n || p[i++] != ends[k])
			return 0;
	}
	at[0] = got[0];
	at[1] = got[1];
	return i;
}

// The length of a reply of the terminal ending in 'R' that p[0, n) starts
// with, CSI (ESC [ or its 8-bit form) and parameter bytes; 0 when none.
std::size_t reply_len(const unsigned char *p, std::size_t n)
{
	std::size_t i = n > 0 && p[0] == 0x9b ? 1 : n > 1 && p[0] == '\033' && p[1] == '[' ? 2 : 0;
	if (i == 0)
		return 0;
	for (std::size_t first = i; i < n && i - first <= REPLY_PARAMETERS; i++)
		if (p[i] == 'R')
			return i + 1;
		else if (p[i] < 0x30 || p[i] > 0x3f)
			return 0;
	return 0;
}

// Drops the terminal's replies from p[0, n); the length left.
std::size_t drop_replies(unsigned char *p, std::size_t n)
{
	for (std::size_t i = 0, len; i < n;) {
		if ((len = reply_len(p + i, n - i)) == 0) {
			i++;
			continue;
		}
		n -= len;
		std::memmove(p + i, p + i + len, n - i);
	}
	return n;
}

// Takes the owed reports out of p[0, n) and lowers owed; the length left.
std::size_t take_out_reports(unsigned char *p, std::size_t n)
{
	for (std::size_t i = 0, len; owed > 0 && i < n;) {
		if ((len = report_len(p + i, n - i, reported[2 - owed])) == 0) {
			i++;
			continue;
		}
		n -= len;
		owed--;
		std::memmove(p + i, p + i + len, n - i);
	}
	return n;
}

// Queues one read of in, which poll found ready with revents, the reports
// taken out; false after a hang-up, where nothing comes and none is owed.
bool queue_read(int in, short revents)
{
	long n = fd_read(in, ahead + ahead_len, sizeof ahead - ahead_len);
	if (n < 0 || (n == 0 && (revents & (POLLHUP | POLLERR)) != 0)) {
		owed = 0;
		return false;
	}
	// A read that held nothing but the terminal's replies is none.
	read_cut[reads] = n > 0 && ahead[ahead_len + n - 1] == 'R';
	std::size_t left = take_out_reports(ahead + ahead_len, (std::size_t)n);
	if ((read_len[reads] = drop_replies(ahead + ahead_len, left)) > 0 || n == 0)
		ahead_len += read_len[reads++];
	return true;
}

// Queues what the terminal hands over, the reports taken out, until both
// are in, the wait is over or the queue is full: how many came. After a
// hang-up nothing comes, and none is owed.
int await_reports(int in)
{
	timespec asked, now;
	clock_gettime(CLOCK_MONOTONIC, &asked);
	owed = 2;
	while (
	    owed > 0 && ahead_len < sizeof ahead && reads < sizeof read_len / sizeof read_len[0]) {
		clock_gettime(CLOCK_MONOTONIC, &now);
		long left = PROBE_WAIT_MS - (now.tv_sec - asked.tv_sec) * 1000 -
		    (now.tv_nsec - asked.tv_nsec) / 1000000;
		pollfd p = {in, POLLIN, 0};
		int ready = left > 0 ? poll(&p, 1, (int)left) : 0;
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		if (!queue_read(in, p.revents))
			return 0;
	}
	return 2 - owed;
}

// Queues the lines that a report's 'R' ended before the modes were given
// back: read later, in the terminal's own modes, a line of reports alone
// would look like an end of input.
void queue_lines_ended_meanwhile(int in)
{
	pollfd p = {in, POLLIN, 0};
	while (owed > 0 && ahead_len < sizeof ahead &&
	    reads < sizeof read_len / sizeof read_len[0] && poll(&p, 1, 0) > 0 &&
	    queue_read(in, p.revents))
		;
}

// Erases the question from the screen, once. Where the glyph wrapped, its
// line is erased from the start, and the cursor stays there, where the
// line's next character would have gone.
void erase_question()
{
	if (const probe_seqs *seqs = erase) {
		erase = nullptr;
		if (wrapped)
			(void)(fd_write_all(screen, "\r", 1) &&
			    fd_write_all(screen, seqs->save.text, seqs->save.len));
		fd_write_all(screen, seqs->erase.text, seqs->erase.len);
	}
}

// Ctrl+Z during the wait stops the program once the wait is over, so that
// no answer comes while the shell has the terminal.
volatile sig_atomic_t stop_pending;

void on_stop(int)
{
	stop_pending = 1;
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
	screen = out;
	erase = &seqs;
	wrapped = 0;
	ahead_len = ahead_pos = reads = reads_taken = 0;
	struct sigaction stop = {}, before = {};
	stop.sa_handler = on_stop;
	stop_pending = 0;
	// Where stopping is ignored, as without job control, it stays so.
	if (sigaction(SIGTSTP, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
		(void)sigaction(SIGTSTP, &stop, nullptr);
	changed = 1;
	// Asked before and after the glyph, with no wait between: one round trip.
	int came = 0;
	if (tcsetattr(in, TCSANOW, &quiet) == 0 &&
	    fd_write_all(out, seqs.save.text, seqs.save.len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len))
		came = await_reports(in);
	wrapped = came == 2 && reported[1][1] < reported[0][1];
	probe_restore();
	queue_lines_ended_meanwhile(in);
	(void)sigaction(SIGTSTP, &before, nullptr);
	// The shell gets the modes the program found and a line without the
	// question; continued, the program goes on in those modes.
	if (stop_pending)
		(void)raise(SIGTSTP);
	if (came < 2 || reported[0][0] != reported[1][0])
		return 0;
	int width = reported[1][1] - reported[0][1];
	return width == 1 || width == 2 ? width : 0;
}

void probe_restore()
{
	if (changed) {
		tcsetattr(terminal, TCSANOW, &saved);
		changed = 0;
	}
	erase_question();
}

long probe_read(int fd, unsigned char *buf, std::size_t len)
{
	std::size_t n = 0;
	while (reads_taken < reads) {
		std::size_t &left = read_len[reads_taken];
		std::size_t take = left < len - n ? left : len - n;
		std::memcpy(buf + n, ahead + ahead_pos, take);
		n += take;
		ahead_pos += take;
		if ((left -= take) > 0 || !read_cut[reads_taken++])
			return (long)n;
	}
	// The rest of a line cut short is still with the terminal. In its own
	// modes a report ends no line, so a read of late reports alone was
	// ended by an end of input typed on a line that looked empty.
	long more = 0;
	if (n < len && (more = fd_read(fd, buf + n, len - n)) > 0)
		more = (long)take_out_reports(buf + n, (std::size_t)more);
	return more > 0 ? (long)n + more : n > 0 ? (long)n : more;
}
