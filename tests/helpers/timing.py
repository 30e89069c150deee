"""How long the program took, how it slept, and the processes it runs."""

import ctypes
import os
import signal
import threading
import time

from texts import DECLINE_PAUSE

# What a timed decline may take beyond the pause, measured from the moment
# the reply was read or the closing word seen, so that no start of the
# program, Wine's included, is in it: the exit and the test's own polling.
# The fault it is for is a pause grown by half (3 s for 1.5 s): the slack
# stays short of the 1.5 s that adds. Where no such moment can be seen,
# the whole run is bounded, only against a pause that never ends, short of
# the run's own limit: a busy machine has taken Wine 18 s to start.
PAUSE_SLACK, ENDLESS_PAUSE = 1.0, 45


def load():
    """The machine's load, for a message on a time: was it the program or
    the machine?"""
    return "load average %.2f, %.2f, %.2f" % os.getloadavg()


def assert_took(took, most, what, fault):
    """took s is at most most s, the bound against fault."""
    assert took <= most, (f"{what} took {took:.2f} s, over its bound of {most:.2f} s, "
                          f"which is there for {fault}; {load()}")


def assert_paused(took, since=None, what="the decline", asleep=None):
    """took s, from before what began to its end, is at least the pause.
    The pause itself, asleep s (watch_sleeping) where the program's sleep
    is seen, or else since s, from a moment at or before it began (the
    reply read, the closing word seen) to the end, is at most the pause
    and PAUSE_SLACK; without either, took is only short of an endless
    pause."""
    assert took >= DECLINE_PAUSE - 0.05, \
        f"{what} ended after {took:.2f} s, before its pause of {DECLINE_PAUSE} s; {load()}"
    fault = f"a pause longer than {DECLINE_PAUSE} s"
    if asleep is not None:
        assert_took(asleep, DECLINE_PAUSE + PAUSE_SLACK, what + ", asleep", fault)
    elif since is not None:
        assert_took(since, DECLINE_PAUSE + PAUSE_SLACK, what + " from its reply", fault)
    else:
        assert_took(took, ENDLESS_PAUSE, what, "a pause that never ends")


# The system calls of a sleep on x86-64: nanosleep, clock_nanosleep.
SLEEPS = ("35", "230")


def watch_sleeping(pid):
    """Watches process pid's system calls, however busy the machine, until
    the function returned is called: it gives the seconds from the first
    time the process was seen asleep to the last, where a busy machine can
    only shorten them; None where its calls cannot be read (the Windows
    program's are Wine's)."""
    seen, done = [], threading.Event()

    def watch():
        first = True
        while not done.is_set():
            try:
                with open(f"/proc/{pid}/syscall") as f:
                    call = f.read().split()[:1]
            except PermissionError:
                # Hidden from the start, or the process is ending.
                if first:
                    seen.append(None)
                return
            except OSError:
                return
            first = False
            if call and call[0] in SLEEPS:
                seen.append(time.monotonic())
            time.sleep(0.005)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()

    def asleep():
        done.set()
        watcher.join()
        if None in seen:
            return None
        return seen[-1] - seen[0] if seen else 0.0
    return asleep


def wait_until(test, timeout=20, step=0.005):
    """True once test() holds, False when it has not within timeout s."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(step)
    return False


def dies_with_test():
    """Run in a child: the kernel kills it when the test that started it
    ends, however that ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def tree(pid):
    """pid and the processes it started, and theirs, as far as they go."""
    found, i = [pid], 0
    while i < len(found):
        try:
            for task in os.listdir(f"/proc/{found[i]}/task"):
                with open(f"/proc/{found[i]}/task/{task}/children") as f:
                    found += [int(c) for c in f.read().split()]
        except OSError:
            pass
        i += 1
    return found


def reading_stdin(pid):
    """True while the process sleeps in a read of its standard input, False
    while it does anything else, None where its system call cannot be read
    (a kernel that lets only a tracer see it)."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except PermissionError:
        return None
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == "0" and int(fields[1], 16) == 0
