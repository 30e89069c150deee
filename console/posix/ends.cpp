// The ends of a run that an examinee, a terminal or a supervisor brings:
// a hang-up, an interrupt, a quit, a termination.
#include <signal.h>
#include <unistd.h>

#include "console/posix/platform.h"
#include "console/posix/probe.h"
#include "exits.h"

// The ends that an examinee, a terminal or a supervisor causes. Each writes
// out the answers, then ends the process by the same signal, so that
// whoever waits for it sees what ended it.
static const int end_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
static sigset_t ends;
static unsigned ends_held;
static sigset_t mask_before_hold;
static save_hook end_save;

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
	if (!end_save())
		_exit(exit_status(false, 128 + sig));
	set_action(sig, SIG_DFL);
	(void)raise(sig);
	sigset_t just;
	sigemptyset(&just);
	sigaddset(&just, sig);
	(void)sigprocmask(SIG_UNBLOCK, &just, nullptr);
	_exit(128 + sig);
}

void catch_ends(save_hook save)
{
	end_save = save;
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
