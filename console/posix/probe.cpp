#include "console/posix/probe.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include "console/posix/native.h"
#include "console/posix/typed_ahead.h"

namespace {

int in_fd = -1, out_fd = -1;
termios modes_found;
volatile sig_atomic_t quiet_modes_set; // the terminal's modes are the wait's
const probe_seqs *volatile erase_pending; // what erases the question, until written
// The glyph went on to the next line: the cursor stood at the right margin,
// where what is saved may be the column of the line's last character.
volatile sig_atomic_t glyph_wrapped;
// Ctrl+Z during the wait stops the program once the wait is over, so that
// no answer comes while the shell has the terminal.
volatile sig_atomic_t stop_pending;

// Queues what the terminal hands over until both answers are in, the wait
// is over or the queue is full: how many came. After a hang-up nothing
// comes, and none is owed.
int await_reports()
{
	timespec asked, now;
	clock_gettime(CLOCK_MONOTONIC, &asked);
	while (ahead_reports_owed() > 0 && ahead_has_room()) {
		clock_gettime(CLOCK_MONOTONIC, &now);
		long left = PROBE_WAIT_MS - (now.tv_sec - asked.tv_sec) * 1000 -
		    (now.tv_nsec - asked.tv_nsec) / 1000000;
		pollfd p = {in_fd, POLLIN, 0};
		int ready = left > 0 ? poll(&p, 1, (int)left) : 0;
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		if (!ahead_queue_read(in_fd, p.revents))
			return 0;
	}
	return 2 - ahead_reports_owed();
}

// Queues the lines that an answer's 'R' ended before the modes were given
// back: read later, in the terminal's own modes, a line of answers alone
// would look like an end of input.
void queue_lines_ended_meanwhile()
{
	pollfd p = {in_fd, POLLIN, 0};
	while (ahead_reports_owed() > 0 && ahead_has_room() && poll(&p, 1, 0) > 0 &&
	    ahead_queue_read(in_fd, p.revents))
		;
}

// Erases the question from the screen, once. Where the glyph wrapped, its
// line is erased from the start, and the cursor stays there, where the
// line's next character would have gone.
void erase_question()
{
	if (const probe_seqs *seqs = erase_pending) {
		erase_pending = nullptr;
		if (glyph_wrapped)
			(void)(fd_write_all(out_fd, "\r", 1) &&
			    fd_write_all(out_fd, seqs->save.text, seqs->save.len));
		fd_write_all(out_fd, seqs->erase.text, seqs->erase.len);
	}
}

void on_stop(int)
{
	stop_pending = 1;
}

} // namespace

int probe_char_columns(int in, int out, const char *glyph, std::size_t glyph_len,
    const probe_seqs &seqs)
{
	if (tcgetattr(in, &modes_found) != 0)
		return 0;
	termios quiet = modes_found;
	// The answers are not echoed, and an answer's last byte ends a line, so
	// that it is read whole while a line typed meanwhile still edits.
	quiet.c_lflag &= ~(tcflag_t)(ECHO | ECHONL);
	quiet.c_cc[VEOL] = 'R';
	in_fd = in;
	out_fd = out;
	erase_pending = &seqs;
	glyph_wrapped = 0;
	ahead_start();
	struct sigaction stop = {}, before = {};
	stop.sa_handler = on_stop;
	stop_pending = 0;
	// Where stopping is ignored, as without job control, it stays so.
	if (sigaction(SIGTSTP, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
		(void)sigaction(SIGTSTP, &stop, nullptr);
	quiet_modes_set = 1;
	// Asked before and after the glyph, with no wait between: one round trip.
	int came = 0;
	if (tcsetattr(in, TCSANOW, &quiet) == 0 &&
	    fd_write_all(out, seqs.save.text, seqs.save.len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len) && fd_write_all(out, glyph, glyph_len) &&
	    fd_write_all(out, seqs.ask.text, seqs.ask.len))
		came = await_reports();
	cursor_place before_glyph = ahead_report(0), after_glyph = ahead_report(1);
	glyph_wrapped = came == 2 && after_glyph.column < before_glyph.column;
	probe_restore();
	queue_lines_ended_meanwhile();
	(void)sigaction(SIGTSTP, &before, nullptr);
	// The shell gets the modes the program found and a line without the
	// question; continued, the program goes on in those modes.
	if (stop_pending)
		(void)raise(SIGTSTP);
	if (came < 2 || before_glyph.row != after_glyph.row)
		return 0;
	int columns = after_glyph.column - before_glyph.column;
	return columns == 1 || columns == 2 ? columns : 0;
}

void probe_restore()
{
	if (quiet_modes_set) {
		tcsetattr(in_fd, TCSANOW, &modes_found);
		quiet_modes_set = 0;
	}
	erase_question();
}
