"""The bytes the quiz writes to a terminal, read raw from a pseudo-terminal
whose output processing is off: how the screen is cleared for each TERM, and
how the texts are encoded for each locale, Korean locales included.
Usage: terminal_bytes.py EXECUTABLE"""

import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time

from harness import (CLOSING_WORD, OUT_OF_RANGE, START_PROMPT, answer_file, answer_lines,
                     completed, filled, held, intro, piped_output, question, report, scratch,
                     summary)

# Home, erase the screen, erase the scrollback: for a terminal not described.
ANSI_CLEAR = b"\033[H\033[2J\033[3J"
KOREAN_LOCALES = ("ko_KR.UTF-8", "ko_KR.EUC-KR", "ko_KR.CP949")


# A terminal whose clear asks for two seconds of padding: at the speed of a
# pseudo-terminal that is some 7680 bytes, more than the program keeps.
SLOW_CLEAR = "slowclear|a terminal that clears slowly,\n\tclear=\\E[H\\E[2J$<2000>, lines#24, cols#80,\n"
CLEAR_ROOM = 1024

# How long the program waits for the terminal's answer, and the bound on
# the start prompt where it must not wait: short of that wait, with room
# for a machine that is busy with other work.
PROBE_WAIT = 0.5
PROMPT_BOUND = 0.45


def terminfo_clear(term, env=None):
    """What clear(1) writes for term on such a terminal: the entry's clear,
    then its E3, with the padding the terminal's speed asks for."""
    with scratch() as d:
        out, status = run_on_pty(["tput", "-T", term, "clear"], d, env or dict(os.environ), b"")
    assert status == 0, f"tput -T {term} clear: status {status}"
    return out


def make_locales(where):
    for name in KOREAN_LOCALES:
        charmap = name.split(".")[1]
        subprocess.run(["localedef", "-i", "ko_KR", "-f", charmap, os.path.join(where, name)],
                       check=True, capture_output=True)


def quiet_pty(columns=0):
    """A new terminal whose output processing and echo are off, so that its
    master reads what a program writes, byte for byte, and not the typing:
    (master, slave, the slave's modes). Its size is 0 by 0 unless it is
    given columns, then 24 rows of them."""
    master, slave = os.openpty()
    if columns:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST  # no LF to CR LF on the way out
    attrs[3] &= ~termios.ECHO   # the typing is not part of the output
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave, termios.tcgetattr(slave)


def run_on_pty(argv, cwd, env, data, timeout=30, columns=0):
    """Runs argv on a new terminal, typing data; returns what it wrote
    there, byte for byte, and its exit status."""
    master, slave, _ = quiet_pty(columns)
    p = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd, env=env,
                         start_new_session=True)
    os.close(slave)
    os.write(master, data)
    out = read_rest(master, p, timeout)
    os.close(master)
    return out, p.wait(timeout=timeout)


def start_on_terminal(argv, cwd, env, stdin=None, columns=0):
    """Starts argv with a new terminal as its controlling terminal, output
    processing and echo off, its input from that terminal or, with
    stdin, from a pipe; process.started is the moment just before it
    started. (process, master, slave, the slave's modes)."""
    master, slave, attrs = quiet_pty(columns)

    def controlling():
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

    started = time.monotonic()
    p = subprocess.Popen(argv, stdin=slave if stdin is None else subprocess.PIPE, stdout=slave,
                         stderr=slave, cwd=cwd, env=env, preexec_fn=controlling)
    p.started = started
    return p, master, slave, attrs


def run_as_terminal(argv, cwd, env, play, timeout=30, stdin=None, columns=0):
    """Runs argv on a terminal as start_on_terminal does; play(master,
    attrs, process) is the terminal's side. With stdin, the input comes
    from a pipe that holds it instead. Returns what play returned and the
    exit status."""
    p, master, slave, attrs = start_on_terminal(argv, cwd, env, stdin, columns)
    if stdin is not None:
        p.stdin.write(stdin)
        p.stdin.close()
    try:
        result = play(master, attrs, p)
        try:
            status = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            status = "still waiting"
    finally:
        if p.poll() is None:
            p.kill()
        os.close(slave)
        os.close(master)
    return result, status


def read_until(master, end, timeout=10):
    """What the program writes until it has written end, which is included,
    with what came in the same read; None when it never writes it."""
    out = b""
    deadline = time.monotonic() + timeout
    while end not in out and time.monotonic() < deadline:
        if select.select([master], [], [], 0.05)[0]:
            try:
                out += os.read(master, 65536)
            except OSError:
                break
    return out if end in out else None


def read_rest(master, p, timeout=10):
    """What the program writes until it has ended and all of it is read."""
    out = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if select.select([master], [], [], 0.05)[0]:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal has no writer left
                break
            if not chunk:
                break
            out += chunk
        elif p.poll() is not None:
            break
    return out


def on_screen(text, shown, narrow):
    """Text as the terminal receives it: converted to UTF-8, or else as
    held; narrow: with fillers after the box characters."""
    text = filled(text) if narrow else text
    return text.replace("\n", "\r\n").encode("utf-8") if shown else held(text)


def width_question(shown):
    """What the program writes to ask how wide a box character is drawn,
    and what erases it after, on xterm: converted to UTF-8, or as held."""
    sc, u7 = terminfo_bytes("xterm-256color", "sc"), terminfo_bytes("xterm-256color", "u7")
    erase = terminfo_bytes("xterm-256color", "rc") + terminfo_bytes("xterm-256color", "el")
    return sc + u7 + "─".encode("utf-8" if shown else "cp949") + u7, erase


def expected(clear, shown, narrow=None, columns=None, questions=3, refused=False,
             declined=False):
    """A run: the opening screen, then each question after a clear; a
    confirmed start clears twice in a row. Complete unless it showed fewer
    questions, the last refused, or was declined. Shown: converted to UTF-8,
    or else as held; narrow: with fillers after the box characters, as a
    converted text has unless the terminal says it draws them wide."""
    narrow = shown if narrow is None else narrow

    def encode(text):
        return on_screen(text, shown, narrow)
    if declined:
        return encode(intro(columns) + CLOSING_WORD + "\n")
    return (encode(intro(columns)) + clear
            + b"".join(clear + encode(question(n, columns)) for n in range(questions))
            + (encode(OUT_OF_RANGE + "\n") if refused else b""))


def ended(status, d, want_status, answers):
    """What is wrong with a run that was to end with want_status and leave
    the answers (None: no Exam.txt)."""
    errors = [] if status == want_status else [f"status {status}, expected {want_status}"]
    got = answer_file(d)
    want = None if answers is None else answer_lines(*answers)
    if got != want:
        errors.append(f"Exam.txt {got!r}, expected {want!r}")
    return errors


def box_width_cases(exe, locales, xterm):
    """A terminal that tells how wide it draws a box character, asked where
    its cursor stands before and after the box character: narrow, wide,
    never, too late, wrongly, and while the examinee types. Its modes come
    back as they were, and only what the question wrote is erased."""
    complete = (0, (1, 2, 3), {})
    # name, locale, what the terminal types before it answers, the columns
    # the box took (None: no answer; "late": answered after the wait; bytes:
    # that answer), what it types at the start prompt, the texts converted?,
    # with fillers?, how it ends (status, answers, what expected() is told).
    cases = [
        ("narrow, UTF-8", "C.UTF-8", b"", 1, b"y\n1\n2\n3\n", True, True, complete),
        ("wide, UTF-8", "ko_KR.UTF-8", b"", 2, b"y\n1\n2\n3\n", True, False, complete),
        ("narrow, EUC-KR", "ko_KR.EUC-KR", b"", 1, b"y\n1\n2\n3\n", False, True, complete),
        ("wide, EUC-KR", "ko_KR.EUC-KR", b"", 2, b"y\n1\n2\n3\n", False, False, complete),
        ("never answers, UTF-8", "C.UTF-8", b"", None, b"y\n1\n2\n3\n", True, True, complete),
        ("never answers, CP949", "ko_KR.CP949", b"", None, b"y\n1\n2\n3\n", False, False,
         complete),
        # What is typed meanwhile reaches the quiz as the terminal hands it
        # over: each line in its own read, a line not yet ended with its rest.
        ("lines typed ahead", "ko_KR.UTF-8", b"y\n1\n", 2, b"2\n3\n", True, False, complete),
        ("a line typed ahead, ended later", "C.UTF-8", b"y", 1, b"\n1\n2\n3\n", True, True,
         complete),
        # Each end of input where it was typed, as many as were typed: the
        # first ends the number 3, the second refuses question 2.
        ("ends of input typed ahead", "C.UTF-8", b"Y\n3\x04\x04\x04", None, b"", True, True,
         (1, (3,), {"questions": 2, "refused": True})),
        # Ctrl+V Ctrl+Z drops the rest of its own line only.
        ("a Ctrl+Z line typed ahead", "C.UTF-8", b"y\n1 \x16\x1a9\n2\n", None, b"3\n", True,
         True, complete),
        # After the wait the answers are out of the input, not the reply,
        # also when they come between the reply and its line end.
        ("answers too late", "C.UTF-8", b"", "late", b"y\n1\n2\n3\n", True, True, complete),
        ("answers too late, in the reply", "C.UTF-8", b"y", "late", b"\n1\n2\n3\n", True, True,
         complete),
        # A report without its row is no answer: the wait goes on, and the
        # bytes are input like any other, so the reply is not Y.
        ("an answer without its row", "C.UTF-8", b"", b"\033[;1R\033[;2R", b"y\n", True, True,
         (0, None, {"declined": True})),
        ("an answer without its column", "C.UTF-8", b"", b"\033[12;R\033[12;R", b"y\n", True,
         True, (0, None, {"declined": True})),
    ]
    failed = 0
    for name, locale, ahead, columns, typed, shown, narrow, (status, answers, how) in cases:
        probe, erase = width_question(shown)

        def play(master, attrs, p):
            errors = []
            got = read_until(master, probe)
            if got != probe:
                errors.append(f"asked {got!r}, expected {probe!r}")
                return b"", errors
            os.write(master, ahead)
            answered = time.monotonic()
            if isinstance(columns, int):
                # Where it was, then where the box character left it.
                os.write(master, b"\033[12;5R\033[12;%dR" % (5 + columns))
            elif isinstance(columns, bytes):
                os.write(master, columns)
            head = read_until(master, START_PROMPT.encode())
            shown = time.monotonic()
            if head is None:
                return got, errors + ["no start prompt"]
            if termios.tcgetattr(master) != attrs:
                errors.append("terminal modes not restored at the start prompt")
            # The wait is measured from before the start, so that no
            # slowness of this side shortens it; the answer's effect from
            # when it was written, well within the wait on a busy machine.
            if not isinstance(columns, int):
                if shown - p.started < PROBE_WAIT:
                    errors.append(f"gave up waiting {shown - p.started:.2f} s after the start")
            elif shown - answered > PROMPT_BOUND:
                errors.append(f"start prompt {shown - answered:.2f} s after the answer")
            if columns == "late":
                os.write(master, b"\033[12;1R\033[12;2R")
            # The reply is taken when its line ends, not before: nothing
            # follows the prompt until then.
            if ahead and not ahead.endswith((b"\n", b"\x04")):
                if not head.endswith(START_PROMPT.encode()) or \
                        select.select([master], [], [], 0.3)[0]:
                    errors.append("went on before the line typed ahead was ended")
            os.write(master, typed)
            return got + head + read_rest(master, p), errors

        with scratch() as d:
            env = dict(korean_env(locale, locales), TERM="xterm-256color")
            (out, errors), got_status = run_as_terminal([exe], d, env, play)
            want = probe + erase + expected(xterm, shown, narrow, **how)
            if out and out != want:
                errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
            errors += ended(got_status, d, status, answers)
        failed += not report(f"box width: {name}", errors)
    return len(cases) - failed, failed


def not_asked_cases(exe, locales):
    """No question where the terminal cannot answer one: an entry without
    the request (vt52), a terminal that cannot even clear (dumb), and input
    that is not the terminal. Today's bytes, at once."""
    cases = [
        ("vt52", "vt52", True),
        ("dumb", "dumb", True),
        ("input from a pipe", "xterm-256color", False),
    ]
    failed = 0
    for name, term, tty_input in cases:
        def play(master, attrs, p):
            out = read_until(master, START_PROMPT.encode())
            errors = [] if out else ["no start prompt"]
            if time.monotonic() - p.started > PROMPT_BOUND:
                errors.append(f"start prompt {time.monotonic() - p.started:.2f} s after the start")
            if tty_input:
                os.write(master, b"y\n1\n2\n3\n")
            return (out or b"") + read_rest(master, p), errors

        with scratch() as d:
            env = dict(korean_env("C.UTF-8", locales), TERM=term)
            stdin = None if tty_input else b"y\n1\n2\n3\n"
            (out, errors), status = run_as_terminal([exe], d, env, play, stdin=stdin)
            clear = b"" if term == "dumb" else terminfo_clear(term)
            want = expected(clear, True)
            if out != want:
                errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
            errors += completed(status, d)
        failed += not report(f"box width not asked: {name}", errors)
    return len(cases) - failed, failed


def modes_restored_at_a_signal(exe, locales):
    """SIGTERM while the answer is awaited: the terminal's modes as before."""
    def play(master, attrs, p):
        if read_until(master, terminfo_bytes("xterm-256color", "u7")) is None:
            return ["never asked"]
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=10)
        return [] if termios.tcgetattr(master) == attrs else ["modes not restored"]

    with scratch() as d:
        env = dict(korean_env("C.UTF-8", locales), TERM="xterm-256color")
        errors, status = run_as_terminal([exe], d, env, play)
        if status != -signal.SIGTERM:
            errors.append(f"status {status}")
    return report("box width: SIGTERM while awaiting the answer", errors)


def width_cases(exe, locales, xterm):
    """A terminal narrower than a question line breaks it at a blank, rows
    that fill it exactly included, and the banner fits those narrower than
    it; one of 120, or of no size, is written the lines whole. In UTF-8
    and as held."""
    failed = 0
    cases = [(columns, locale) for columns in (80, 77, 71, 60, 43, 40, 14, 120, 0)
             for locale in ("C.UTF-8", "ko_KR.EUC-KR")]
    for columns, locale in cases:
        errors = []
        with scratch() as d:
            env = dict(korean_env(locale, locales), TERM="xterm-256color")
            out, status = run_on_pty([exe], d, env, b"y\n1\n2\n3\n", columns=columns)
            want = expected(xterm, locale == "C.UTF-8", columns=columns)
            if out != want:
                errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
            errors += completed(status, d)
        failed += not report(f"{columns} columns, {locale}", errors)
    return len(cases) - failed, failed


def output_to_a_file(exe, locales):
    """exam > out.txt typed in a 40-column terminal: the width is that of
    standard output, which has none, so the file gets every line whole,
    as a pipe does, and nothing of the terminal."""
    master, slave, _ = quiet_pty(40)
    errors = []
    with scratch() as d:
        env = dict(korean_env("C.UTF-8", locales), TERM="xterm-256color")
        with open(os.path.join(d, "out.txt"), "wb") as out:
            p = subprocess.Popen([exe], stdin=slave, stdout=out, stderr=slave, cwd=d, env=env,
                                 start_new_session=True)
        os.close(slave)
        os.write(master, b"y\n1\n2\n3\n")
        try:
            status = p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            status = "still waiting"
        os.close(master)
        with open(os.path.join(d, "out.txt"), "rb") as f:
            got = f.read()
        if got != piped_output(3):
            errors.append(f"out.txt\n  got  {got!r}\n  want {piped_output(3)!r}")
        errors += completed(status, d)
    return report("output to a file, input from a 40-column terminal", errors)


def banner_cases(exe, locales):
    """The opening screen on a terminal that tells how wide it draws a box
    character, at widths about the box's own: from 78 columns up the box
    as it is, below that a box as wide as whole box characters allow, and
    below the widest text and its edges the texts alone. One column wide
    in UTF-8 and EUC-KR (the fillers), two in both (as held in EUC-KR)."""
    cases = [(columns, locale, drawn) for columns in (80, 78, 77, 60, 50, 46, 45, 40)
             for locale in ("C.UTF-8", "ko_KR.EUC-KR") for drawn in (1, 2)]
    failed = 0
    for columns, locale, drawn in cases:
        probe, erase = width_question(locale == "C.UTF-8")
        want = probe + erase + on_screen(intro(columns), locale == "C.UTF-8", drawn == 1)

        def play(master, attrs, p):
            if read_until(master, probe) is None:
                return b"", ["never asked"]
            os.write(master, b"\033[12;5R\033[12;%dR" % (5 + drawn))
            out = read_until(master, START_PROMPT.encode()) or b""
            p.send_signal(signal.SIGTERM)
            return probe + out, []

        with scratch() as d:
            env = dict(korean_env(locale, locales), TERM="xterm-256color")
            (out, errors), status = run_as_terminal([exe], d, env, play, columns=columns)
            if out != want:
                errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
            errors += ended(status, d, -signal.SIGTERM, None)
        failed += not report(f"opening screen, {columns} columns, {locale}, "
                             f"box characters {drawn} wide", errors)
    return len(cases) - failed, failed


def terminfo_bytes(term, cap):
    return subprocess.run(["tput", "-T", term, cap], capture_output=True, check=True).stdout


def korean_env(locale, locales):
    env = {k: v for k, v in os.environ.items()
           if k not in ("TERM", "LANG", "LANGUAGE") and not k.startswith("LC_")}
    env.update(LC_ALL=locale, LOCPATH=locales)
    return env


def main():
    exe = os.path.abspath(sys.argv[1])
    with scratch() as entries:
        return run_cases(exe, entries)


def slow_entry(entries):
    """Compiles slowclear into the directory entries; what it clears with."""
    source = os.path.join(entries, "slowclear.src")
    with open(source, "w") as f:
        f.write(SLOW_CLEAR)
    subprocess.run(["tic", "-o", entries, source], check=True, capture_output=True)
    slow = terminfo_clear("slowclear", dict(os.environ, TERMINFO=entries))
    assert len(slow) > CLEAR_ROOM, f"slowclear clears in {len(slow)} bytes"
    return slow


def run_cases(exe, entries):
    xterm = terminfo_clear("xterm-256color")
    slow = slow_entry(entries)
    # TERM (None: unset), locale, the clear expected, texts converted?
    cases = [
        ("xterm-256color", "C.UTF-8", xterm, True),
        # Its clear asks for padding, which must not show as text; no E3.
        ("vt100", "C.UTF-8", terminfo_clear("vt100"), True),
        ("dumb", "C.UTF-8", b"", True),
        (None, "C.UTF-8", ANSI_CLEAR, True),
        ("no-such-terminal", "C.UTF-8", ANSI_CLEAR, True),
        ("xterm-256color", "ko_KR.UTF-8", xterm, True),
        ("xterm-256color", "ko_KR.EUC-KR", xterm, False),
        ("xterm-256color", "ko_KR.CP949", xterm, False),
        # A clear longer than the program keeps is cut, not overrun.
        ("slowclear", "C.UTF-8", slow[:CLEAR_ROOM], True),
    ]
    failed = 0
    with scratch() as locales:
        make_locales(locales)
        for term, locale, clear, shown in cases:
            name = f"TERM={term if term else '(unset)'} {locale}"
            env = dict(korean_env(locale, locales), TERMINFO=entries)
            if term:
                env["TERM"] = term
            errors = []
            with scratch() as d:
                out, status = run_on_pty([exe], d, env, b"y\n1\n2\n3\n")
                want = expected(clear, shown)
                if out != want:
                    errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
                if term == "dumb" and b"\033" in out:
                    errors.append("an escape byte reached a dumb terminal")
                errors += completed(status, d)
            failed += not report(name, errors)
        passed = len(cases) - failed
        more_passed, more_failed = box_width_cases(exe, locales, xterm)
        not_asked = not_asked_cases(exe, locales)
        more_passed, more_failed = more_passed + not_asked[0], more_failed + not_asked[1]
        at_signal = modes_restored_at_a_signal(exe, locales)
        widths = width_cases(exe, locales, xterm)
        more_passed, more_failed = more_passed + widths[0], more_failed + widths[1]
        banners = banner_cases(exe, locales)
        more_passed, more_failed = more_passed + banners[0], more_failed + banners[1]
        to_file = output_to_a_file(exe, locales)
        more_passed, more_failed = more_passed + to_file, more_failed + (not to_file)
    return summary(passed + more_passed + at_signal, failed + more_failed + (not at_signal))


if __name__ == "__main__":
    sys.exit(main())
