"""A terminal on a slow link, for a program run inside it: slow_terminal.py
[--only-first] [--reply BYTES] DELAY PROGRAM [ARG...] runs the program on a
pseudo-terminal of its own and passes the keys and the screen through at
once, but each cursor position report that the outer terminal sends (CSI
row ; column R) only DELAY seconds after it came; with --only-first, the
first report alone, as from a terminal that answers one request of two;
with --reply, BYTES (Python escapes, as \\033 or \\x9b) instead of each
report, as from a terminal that answers otherwise. Ends with the program's
exit status, or 128 and the signal that ended it."""

import fcntl
import os
import re
import select
import sys
import termios
import time
import tty

REPORT = re.compile(rb"\033\[\d+;\d+R")


def main():
    args = sys.argv[1:]
    only_first = args[0] == "--only-first"
    args = args[only_first:]
    reply = None
    if args[0] == "--reply":
        reply, args = args[1].encode().decode("unicode_escape").encode("latin-1"), args[2:]
    delay, argv = float(args[0]), args[1:]
    reports = 0
    pid, master = os.forkpty()
    if pid == 0:
        os.execvp(argv[0], argv)
    fcntl.ioctl(master, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8))
    outer = termios.tcgetattr(0)
    tty.setraw(0)
    held, pending = [], b""  # (when due, report); keys not yet whole
    try:
        while True:
            now = time.monotonic()
            while held and held[0][0] <= now:
                os.write(master, held.pop(0)[1])
            wait = held[0][0] - now if held else None
            ready = select.select([0, master], [], [], wait)[0]
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    break
                if not data:
                    break
                os.write(1, data)
            if 0 in ready:
                pending += os.read(0, 65536)
                # A report is held back whole; the keys around it go on.
                while (m := REPORT.search(pending)) is not None:
                    os.write(master, pending[:m.start()])
                    reports += 1
                    if reports == 1 or not only_first:
                        held.append((time.monotonic() + delay, reply or m.group()))
                    pending = pending[m.end():]
                cut = pending.rfind(b"\033")
                keep = pending[cut:] if cut >= 0 and len(pending) - cut < 12 else b""
                os.write(master, pending[:len(pending) - len(keep)])
                pending = keep
    finally:
        termios.tcsetattr(0, termios.TCSANOW, outer)
    _, status = os.waitpid(pid, 0)
    sys.exit(os.waitstatus_to_exitcode(status) if os.WIFEXITED(status)
             else 128 + os.WTERMSIG(status))


if __name__ == "__main__":
    main()
