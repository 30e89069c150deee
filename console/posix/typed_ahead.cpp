#include "console/posix/typed_ahead.h"

#include <cstring>

#include <poll.h>

#include "console/posix/native.h"

namespace {

// What was typed, read by read: each line, each end of input (no bytes)
// where it was typed. A read that a report or an 'R' ended is cut: its
// line goes on.
unsigned char queued[4096];
std::size_t queued_len, queued_pos;
std::size_t read_len[256];
bool read_cut[256];
std::size_t reads, reads_taken;
// Answers asked for that have not come, and where those that came said
// the cursor was, in the order they came.
int owed;
cursor_place reported[2];

// Takes the owed answers out of p[0, n) and lowers owed; the length left.
std::size_t take_out_reports(unsigned char *p, std::size_t n)
{
	for (std::size_t i = 0, len; owed > 0 && i < n;) {
		if ((len = cursor_report_len(p + i, n - i, &reported[2 - owed])) == 0) {
			i++;
			continue;
		}
		n -= len;
		owed--;
		std::memmove(p + i, p + i + len, n - i);
	}
	return n;
}

// Drops the terminal's other replies from p[0, n); the length left.
std::size_t drop_replies(unsigned char *p, std::size_t n)
{
	for (std::size_t i = 0, len; i < n;) {
		if ((len = terminal_reply_len(p + i, n - i)) == 0) {
			i++;
			continue;
		}
		n -= len;
		std::memmove(p + i, p + i + len, n - i);
	}
	return n;
}

} // namespace

void ahead_start()
{
	queued_len = queued_pos = reads = reads_taken = 0;
	owed = 2;
}

bool ahead_has_room()
{
	return queued_len < sizeof queued && reads < sizeof read_len / sizeof read_len[0];
}

bool ahead_queue_read(int in_fd, short revents)
{
	long n = fd_read(in_fd, queued + queued_len, sizeof queued - queued_len);
	if (n < 0 || (n == 0 && (revents & (POLLHUP | POLLERR)) != 0)) {
		owed = 0;
		return false;
	}
	// A read that held nothing but the terminal's replies is none.
	read_cut[reads] = n > 0 && queued[queued_len + n - 1] == 'R';
	std::size_t kept = take_out_reports(queued + queued_len, (std::size_t)n);
	if ((read_len[reads] = drop_replies(queued + queued_len, kept)) > 0 || n == 0)
		queued_len += read_len[reads++];
	return true;
}

int ahead_reports_owed()
{
	return owed;
}

cursor_place ahead_report(int k)
{
	return reported[k];
}

long ahead_read(int fd, unsigned char *buf, std::size_t len)
{
	std::size_t n = 0;
	while (reads_taken < reads) {
		std::size_t &left = read_len[reads_taken];
		std::size_t take = left < len - n ? left : len - n;
		std::memcpy(buf + n, queued + queued_pos, take);
		n += take;
		queued_pos += take;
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
