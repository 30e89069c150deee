"""How to run the program in a scratch directory and what it must show
there; the texts (texts.py), the timing (timing.py) and the release's files
(release.py) it takes from the helpers beside it, and gives on by name."""

import contextlib
import errno
import fcntl
import os
import re
import struct
import subprocess
import tempfile
import termios
import threading
import time

from release import (GUIDE_COLUMNS, copy_tracked, display_columns, guide_problems,  # noqa: F401
                     heading_problems, step_problems, tracked)
from texts import (ANSWER_PROMPT, ANSWERS, ANSWERS_UNSAVED, BANNER, BANNER_COLUMNS, BANNER_TEXTS,  # noqa: F401
                   BOX_H, BOX_V, CLOSE_PROMPT, CLOSING_WORD, COMPLETE, COMPLETED, COUNT, COUNT_KOREAN,
                   COUNT_WORD, DECLINE_PAUSE, EXIT_BAD_FILE, EXIT_LEFT_OUT, EXIT_LOST, EXIT_NO_FILE,
                   EXIT_NO_FOLDER, EXIT_REFUSED, EXIT_UNSHOWN, EXIT_USAGE, NARROW_BANNER, NARROWEST_BOX,
                   OUT_OF_RANGE, QUESTIONS, START_PROMPT, STUDENT_NUMBER_PROMPT, STUDENT_NUMBER_WRONG,
                   TEXTS_ALONE, USAGE, USAGE_KO, answer_lines, answers, box, marks, rows, typed)
from timing import (ENDLESS_PAUSE, PAUSE_SLACK, SLEEPS, assert_paused, assert_took,  # noqa: F401
                    dies_with_test, load, reading_stdin, tree, wait_until, watch_sleeping)


# How long a case that expects more from the program waits for it to
# write anything, and how long the program may sit at a prompt, reading,
# with the input it was given gone: past either, it waits where the case
# did not expect, and the case fails at once rather than at its time limit.
QUIET, UNANSWERED = 5.0, 1.0


def waiting_at(text):
    """Where the program waits in what it showed: the last question by its
    line, or the start prompt."""
    for line in reversed(text.replace("\r", "").split("\n")):
        # After a clear, whatever its bytes.
        found = re.search(r":> (\d+)\. .*", line)
        if found:
            return f"question {found[1]} ({found[0].strip()!r})"
    return "the start prompt" if START_PROMPT in text else "no question yet"


def decoded(out):
    """A terminal's bytes as text, UTF-8 or else as held."""
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError:
        return out.decode("cp949", "replace")


def at_a_prompt(out):
    """The bytes a terminal received end with a prompt, nothing typed after it."""
    return out.endswith((START_PROMPT.encode(), ANSWER_PROMPT.encode("utf-8"),
                         ANSWER_PROMPT.encode("cp949")))


def assert_not_stuck(out, pid, quiet):
    """The program that wrote out, quiet s ago the last of it, is not
    waiting where a case that expects more did not expect: at a prompt,
    reading its input, for UNANSWERED s, or silent for QUIET s."""
    unanswered = quiet >= UNANSWERED and at_a_prompt(out) and reading_stdin(pid)
    assert not unanswered and quiet < QUIET, (
        f"the program waits at {waiting_at(decoded(out))}, silent for {quiet:.1f} s"
        f"{', reading at a prompt that the case does not answer' if unanswered else ''}; "
        f"{load()}; it wrote, last: {decoded(out)[-200:]!r}")


def held(text):
    """Text as the program writes it: CP949 with CR LF line ends."""
    return text.replace("\n", "\r\n").encode("cp949")


def filled(text):
    """Text as a terminal with one-column boxes must show it: each box
    character is followed by a filler that keeps the CP949 columns."""
    out = ""
    for c in text:
        out += c
        if "\u2500" <= c <= "\u257f":
            out += "─" if c in "─┌└" else " "
    return out


def intro(columns=None):
    """The opening screen as written; on a terminal of that many columns,
    as it fits there."""
    shown = NARROW_BANNER.get(columns, BANNER)
    return "".join(row + "\n" for row in shown) + START_PROMPT


def question(n, columns=None):
    """Question n as written; on a terminal of that many columns, as it
    breaks there."""
    shown = rows(QUESTIONS[n][0], columns) + rows(QUESTIONS[n][1], columns)
    return "".join(row + "\n" for row in shown) + ANSWER_PROMPT


TAB = 4


def expanded(text):
    """A text's tabs set out in blanks, to the next multiple of TAB columns
    from its start (CP949's columns, a Hangul syllable two)."""
    out = ""
    for c in text:
        if c == "\t":
            out += " " * (TAB - len(out.encode("cp949")) % TAB)
        else:
            out += c
    return out


def sheet_of(questions, columns=None):
    """A question file's questions, each (text, choices), as the quiz sets
    them out: as the built-in sheet's are, a text's further lines under its
    first, and the choices one a line where their line is wider than the
    terminal or a choice holds " / "."""
    out = []
    for n, (text, choices) in enumerate(questions, 1):
        mark = f":> {n}. "
        first, *further = text.split("\n")
        lines = [mark + expanded(first)] + [" " * len(mark) + expanded(t) for t in further]
        each = [f"{i}. {expanded(c)}" for i, c in enumerate(choices, 1)]
        joined = ":> - " + " / ".join(each)
        if " / " in "".join(map(expanded, choices)) or (
                columns and len(joined.encode("cp949")) > columns):
            out.append(("\n".join(lines), "\n".join(":> - " + e for e in each)))
        else:
            out.append(("\n".join(lines), joined))
    return out


def sheet_output(sheet, columns=None):
    """The text of a complete run on that sheet, on a terminal of that many
    columns, or piped."""
    return intro(columns) + "".join(
        "".join(row + "\n" for part in (line + "\n" + choices).split("\n")
                for row in rows(part, columns))
        + ANSWER_PROMPT for line, choices in sheet)


def piped_output(shown, refused=False, declined=False):
    """Standard output of a piped run that showed `shown` questions."""
    text = intro()
    if declined:
        return held(text + CLOSING_WORD + "\n")
    text += "".join(question(n) for n in range(shown))
    if refused:
        text += OUT_OF_RANGE + "\n"
    return held(text)


def told(exe, text):
    """What the program tells the instructor (the usage, a message, the
    marking table), as its bytes: on POSIX in the locale's set, UTF-8 in
    the tests' environment, with LF line ends; on Windows in CP949 with
    CR LF, as the quiz's texts."""
    if exe.endswith(".exe"):
        return text.replace("\n", "\r\n").encode("cp949")
    return text.encode("utf-8")


def told_text(exe, data, encoding=None):
    """The text of told(exe, ...)'s bytes, its line ends LF; natively in
    encoding (UTF-8 unless given), with no CR in it."""
    if exe.endswith(".exe"):
        return data.decode(encoding or "cp949").replace("\r\n", "\n")
    assert b"\r" not in data, "a CR in the instructor's text on POSIX"
    return data.decode(encoding or "utf-8")


def warning(exe, posix, windows):
    """The whole message on the answer file, with the system's reason: the
    C library's text natively, Windows' (as Wine words it) for a .exe."""
    why = windows if exe.endswith(".exe") else posix
    return told(exe, "exam: Exam.txt: " + why + "\n")


# Wine's 32-bit loader, for the 32-bit program; EXAM_WINE may name another.
WINE = os.environ.get("EXAM_WINE", "/usr/lib/wine/wine")


WINESERVER = "/usr/lib/wine/wineserver64"


def stop_wine(env=None):
    """Stops the Wine server of env's prefix, and waits until it has gone."""
    for flag in ("-k", "-w"):
        subprocess.run([WINESERVER, flag], env=env, capture_output=True)


# Wine's command interpreter, and a Unix path as Wine's programs see it.
WINE_CMD = r"C:\windows\system32\cmd.exe"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def beside(exe, name):
    """A helper program built beside the program under test, as a .exe
    beside a .exe."""
    return os.path.join(os.path.dirname(exe), name + (".exe" if exe.endswith(".exe") else ""))


def command(exe):
    """The program as a list for subprocess; a .exe runs under Wine."""
    return [WINE, exe] if exe.endswith(".exe") else [exe]


def answer_file(d):
    """The bytes of Exam.txt in directory d, or None when there is none."""
    path = os.path.join(d, "Exam.txt")
    return open(path, "rb").read() if os.path.exists(path) else None


def assert_completed(status, d):
    """A complete run of ANSWERS ended with status in d."""
    assert status == 0, f"status {status}"
    assert answer_file(d) == COMPLETED


def environment():
    return dict(os.environ, WINEDEBUG="-all")


def scratch():
    return tempfile.TemporaryDirectory(prefix="exam-")


@contextlib.contextmanager
def fed_in_pieces(path, data, piece=4096, pause=0.001):
    """A FIFO at path through which data comes in pieces, a pause after
    each, as from a process substitution, <(cat file): a reader gets a
    piece at a time, never the whole at once as from a plain file. Pieces
    of a page, so that one ends where a file's limit does. The writer
    waits for a reader, and stops when the reader goes."""
    os.mkfifo(path)
    done = threading.Event()

    def feed():
        fd = None
        while fd is None and not done.is_set():
            try:
                fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as e:
                if e.errno != errno.ENXIO:
                    raise
                time.sleep(0.001)
        if fd is None:
            return
        os.set_blocking(fd, True)
        try:
            for at in range(0, len(data), piece):
                os.write(fd, data[at:at + piece])
                time.sleep(pause)
        except BrokenPipeError:
            pass
        finally:
            os.close(fd)

    writer = threading.Thread(target=feed, daemon=True)
    writer.start()
    try:
        yield path
    finally:
        done.set()
        writer.join()


def complete_run(exe):
    """A copy of the program completes a quiz on piped input: the whole
    text, the answers, status 0."""
    with scratch() as d:
        r = run(exe, b"y\n" + typed(*answers(2)), d)
        assert (r.returncode, r.stderr) == (0, b"")
        assert r.stdout == piped_output(COUNT)
        assert answer_file(d) == answer_lines(*answers(2))
        assert os.listdir(d) == ["Exam.txt"]


def run(exe, data, cwd, args=(), timeout=60, env=None, **kw):
    """Runs the program on the input bytes data, capturing its output."""
    return subprocess.run(command(exe) + list(args), input=data, cwd=cwd,
                          capture_output=True, timeout=timeout, env=env or environment(), **kw)


def unread(stream):
    """The bytes written to a pipe that its reader has not read yet."""
    return struct.unpack("i", fcntl.ioctl(stream.fileno(), termios.FIONREAD, b"\0" * 4))[0]


def timed_run(exe, data, cwd, args=(), timeout=60):
    """Runs the program as run() does, timed: (the result, s from before
    its start to its end, s from when it had read all of data to its end,
    None where there was nothing to read, s it slept (watch_sleeping))."""
    started = time.monotonic()
    p = subprocess.Popen(command(exe) + list(args), stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd,
                         env=environment())
    asleep = watch_sleeping(p.pid)
    try:
        read = None
        if data:
            p.stdin.write(data)
            p.stdin.flush()
            while p.poll() is None and unread(p.stdin) and time.monotonic() < started + timeout:
                time.sleep(0.005)
            read = time.monotonic()
        out, err = p.communicate(timeout=timeout)
        end = time.monotonic()
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    result = subprocess.CompletedProcess(p.args, p.returncode, out, err)
    slept = asleep()
    slept = None if exe.endswith(".exe") else slept
    return result, end - started, None if read is None else end - read, slept


def exit_status(p, timeout=30):
    """p's exit status once it ends; fails at once where it sleeps in a
    read of its input for UNANSWERED s, which a case that expects the end
    does not answer."""
    deadline, reading_since = time.monotonic() + timeout, None
    while True:
        try:
            return p.wait(timeout=0.05)
        except subprocess.TimeoutExpired:
            now = time.monotonic()
            if now >= deadline:
                raise
        reading_since = (reading_since or now) if reading_stdin(p.pid) else None
        assert reading_since is None or now - reading_since < UNANSWERED, (
            f"the program waits for input that the case does not give, reading for "
            f"{now - reading_since:.1f} s; {load()}")
