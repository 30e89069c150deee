"""The quiz as an examinee meets it in a terminal, run inside tmux: what the
screen shows, when the prompt appears, what a keystroke does.
Usage: terminal.py EXECUTABLE (a .exe runs under Wine's console)."""

import os
import shutil
import subprocess
import sys
import time
import unicodedata

from harness import (ANSWER_PROMPT, BANNER, BANNER_TEXTS, CLOSING_WORD, NARROW, OUT_OF_RANGE, QUESTIONS,
                     START_PROMPT, WINE, WINE_CMD, answer_file, answer_lines, command, filled,
                     scratch, windows_path)

# Each session has its own tmux server and its own status file.
SOCKET = None
STATUS = None
ENV = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", WINEDEBUG="-all")
ENV.pop("TMUX", None)
failures = []


def tmux(*args):
    r = subprocess.run(["tmux", "-u", "-L", SOCKET, *args], capture_output=True,
                       env=ENV, text=True, timeout=30)
    return r.stdout


# Runs the program as the terminal's foreground job would, with the keys
# that send signals left to it alone, then says how it ended and stays,
# so that the screen is left as it was; nothing of its own is shown. It
# writes the program's pid first, so that a test signals the process it
# started. It lives only as long as the test: once the test is gone, killed
# at its time limit too, it kills what it started and itself, so the pane,
# and with it the tmux server, go.
KEEPER = """
import os, select, signal, subprocess, sys
status, test, argv = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
ends = (signal.SIGINT, signal.SIGQUIT)
for s in ends:
    signal.signal(s, signal.SIG_IGN)
try:
    test = os.pidfd_open(test)
except OSError:
    os.killpg(0, signal.SIGKILL)
p = subprocess.Popen(argv, preexec_fn=lambda: [signal.signal(s, signal.SIG_DFL) for s in ends])
with open(status + ".pid.new", "w") as f:
    f.write("%d\\n" % p.pid)
os.rename(status + ".pid.new", status + ".pid")
child = os.pidfd_open(p.pid)
if child in select.select([test, child], [], [])[0]:
    r = p.wait()
    with open(status, "w") as f:
        f.write("%d\\n" % r)
    select.select([test], [], [])
os.killpg(0, signal.SIGKILL)
"""


def start(argv, cwd, status, locale, width=100):
    # As separate arguments tmux runs the keeper itself, not through the
    # user's shell, which as the pane's process would die by a Ctrl+\ or
    # a Ctrl+C typed to the program and take the pane with it.
    tmux("-f", "/dev/null", "new-session", "-d", "-s", "quiz", "-x", str(width), "-y", "40",
         "-c", cwd, "-e", "LANG=" + locale, "-e", "LC_ALL=" + locale,
         "-e", "WINEDEBUG=-all", sys.executable, "-c", KEEPER, status, str(os.getpid()), *argv)


def screen():
    return tmux("capture-pane", "-p", "-t", "quiz").split("\n")


def pane(fmt):
    return tmux("display-message", "-p", "-t", "quiz", fmt).strip()


def wait_for(what, test, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.05)
    fail(f"timed out waiting for {what}; screen:\n" + "\n".join(screen()))
    return False


def fail(message):
    failures.append(message)
    print("FAIL " + message)


def expect(ok, message):
    if not ok:
        fail(message)
    return ok


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def row_of(text):
    return next((i for i, l in enumerate(screen()) if l.rstrip() == text.rstrip()), -1)


def at_prompt(prompt):
    """The prompt is the last thing on screen and the cursor waits after it."""
    lines = [l for l in screen() if l.strip()]
    return (bool(lines) and lines[-1] == prompt.rstrip()
            and pane("#{cursor_x}") == str(columns(prompt)))


def ended_with():
    """The exit status once the program has ended, else None."""
    try:
        with open(STATUS) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    return int(text) if text.endswith("\n") else None


def program_pid():
    """The pid of the process that the keeper started."""
    try:
        with open(STATUS + ".pid") as f:
            return int(f.read())
    except FileNotFoundError:
        return None


def question_shown(n):
    lines = screen()
    return lines[0] == QUESTIONS[n][0] and lines[1] == QUESTIONS[n][1]


# Answers of an earlier examinee, for a session that starts with them.
OLD = b"1 \r\n1 \r\n1 \r\n"


def session(argv, name, body, locale="C.UTF-8", old=None, width=100):
    print(f"---- {name}")
    with scratch() as d, scratch() as side:
        if old is not None:
            with open(os.path.join(d, "Exam.txt"), "wb") as f:
                f.write(old)
        global SOCKET, STATUS
        SOCKET = f"exam-test-{os.getpid()}-{name.replace(' ', '-')}"
        STATUS = os.path.join(side, "status")
        before = len(failures)
        start(argv, d, STATUS, locale, width)
        try:
            body(d)
        finally:
            tmux("kill-server")
        if len(failures) == before:
            print("ok   " + name)


def opening_screen(d, old=None):
    if not wait_for("the start prompt", lambda: at_prompt(START_PROMPT)):
        return
    lines = screen()
    for i, line in enumerate(BANNER):
        want = filled(line)
        expect(lines[i].rstrip() == want.rstrip(), f"banner line {i + 1}: {lines[i]!r}")
        expect(columns(want) == 78, f"banner line {i + 1} is {columns(want)} columns")
    edges = {columns(lines[i].rstrip()[:-1]) for i in range(9)}
    expect(edges == {76}, f"right edges at columns {edges}")
    expect(answer_file(d) == old, "Exam.txt touched before the start")


def keys(*names):
    tmux("send-keys", "-t", "quiz", *names)


def answer(key, question_next):
    """Types an answer and Enter, and waits for the next question."""
    keys(key, "Enter")
    n = question_next
    return wait_for(f"question {n + 1}", lambda: question_shown(n))


def start_quiz():
    return (wait_for("the start prompt", lambda: at_prompt(START_PROMPT))
            and answer("y", 0))


def full_run(d):
    opening_screen(d, OLD)
    if answer("y", 0):
        expect(row_of(filled(BANNER[1])) < 0, "banner still on screen after the start")
        expect(pane("#{history_size}") == "0", "scrollback kept the banner")
        wait_for("the answer prompt", lambda: at_prompt(ANSWER_PROMPT))
        expect(answer_file(d) == b"", "Exam.txt not emptied at the start")
    for n in range(2):
        if answer(str(n + 1), n + 1):
            expect(row_of(QUESTIONS[n][0]) < 0, f"question {n + 1} not cleared")
            expect(answer_file(d) == b"", "Exam.txt written before the end")
    keys("3", "Enter")
    wait_for("the end", lambda: ended_with() == 0)
    expect(screen()[2].rstrip() == ANSWER_PROMPT + "3", "third answer not left on screen")
    expect(answer_file(d) == answer_lines(1, 2, 3), f"Exam.txt {answer_file(d)!r}")


def end_of_input_refuses(d):
    if not start_quiz():
        return
    keys("Enter", "Enter")
    if not answer("2", 1):
        return
    wait_for("the answer prompt", lambda: at_prompt(ANSWER_PROMPT))
    # Ctrl+D echoes nothing, so the message follows the prompt.
    keys("C-d")
    wait_for("the refusal", lambda: row_of(ANSWER_PROMPT + OUT_OF_RANGE) == 2)
    wait_for("the end", lambda: ended_with() == 1)
    expect(answer_file(d) == answer_lines(2), f"Exam.txt {answer_file(d)!r}")


def out_of_range(d):
    if not (start_quiz() and answer("4", 1)):
        return
    keys("9", "Enter")
    wait_for("the refusal", lambda: row_of(OUT_OF_RANGE) == 3)
    expect(row_of(ANSWER_PROMPT + "9") == 2, "typed answer not left on screen")
    wait_for("the end", lambda: ended_with() == 1)
    expect(answer_file(d) == answer_lines(4), f"Exam.txt {answer_file(d)!r}")


def decline(d):
    if not wait_for("the start prompt", lambda: at_prompt(START_PROMPT)):
        return
    typed = time.monotonic()  # the pause cannot have begun before this
    keys("n", "Enter")
    # The closing word is on the screen while the program pauses, not
    # only at its end: seen, then a good part of the pause still to come.
    if not wait_for("the closing word", lambda: row_of(CLOSING_WORD) == 10):
        return
    shown = time.monotonic()
    expect(row_of(START_PROMPT + "n") == 9, "prompt and reply not left on screen")
    expect(row_of(filled(BANNER[1])) == 1, "banner cleared on a decline")
    wait_for("the end", lambda: ended_with() == 0)
    end = time.monotonic()
    expect(end - typed >= 1.5, f"ended {end - typed:.2f} s after the reply, before its pause")
    expect(end - shown >= 0.5,
           f"closing word first seen {shown - typed:.2f} s after the reply and "
           f"{end - shown:.2f} s before the end, not for the pause")
    expect(answer_file(d) is None, "Exam.txt made on a decline")


def ctrl_z_byte_drops_rest_of_line(d):
    # Typed as Ctrl+V Ctrl+Z it is the byte, not the suspend key: the rest
    # of its line goes, and input goes on with the next line.
    if not start_quiz():
        return
    keys("1", " ", "C-v", "C-z", "Enter")
    if answer("2", 2):
        keys("3", "Enter")
    wait_for("the end", lambda: ended_with() is not None)
    expect(ended_with() == 0, f"status {ended_with()}")
    expect(answer_file(d) == answer_lines(1, 2, 3), f"Exam.txt {answer_file(d)!r}")


def eighty_columns(d):
    # The width terminals open with: questions 2 and 3 break at a blank,
    # "무엇인가." whole on the next row, under the question's first word.
    if not start_quiz():
        return
    for n in (1, 2):
        rows = NARROW[80][n][0] + NARROW[80][n][1]
        keys(str(n), "Enter")
        if not wait_for(f"question {n + 1}", lambda: screen()[:len(rows)] == rows):
            return
        expect(screen()[1] == "      무엇인가.", f"question {n + 1} row 2: {screen()[1]!r}")
        wait_for("the answer prompt", lambda: at_prompt(ANSWER_PROMPT))
    keys("3", "Enter")
    wait_for("the end", lambda: ended_with() is not None)
    expect(ended_with() == 0, f"status {ended_with()}")
    expect(answer_file(d) == answer_lines(1, 2, 3), f"Exam.txt {answer_file(d)!r}")


def narrow_box(room):
    """A pane narrower than the banner, with room columns for a line: a
    closed box as wide as whole box characters allow, each text after its
    left edge, the prompt under it."""
    box = room - room % 2

    def body(d):
        if not wait_for("the start prompt", lambda: at_prompt(START_PROMPT)):
            return
        lines = screen()
        for i, line in enumerate(lines[:9]):
            edge = "┌└"[i // 8] + "┐┘"[i // 8] if i in (0, 8) else "││"
            row = line.rstrip()
            expect(row[:1] == edge[0] and row[-1:] == edge[1] and columns(row) == box - 1,
                   f"row {i + 1} is no part of a closed box {box} columns wide: {line!r}")
            if 0 < i < 8:
                expect(row[2:-1].rstrip() == BANNER_TEXTS[i - 1].rstrip(), f"row {i + 1}: {line!r}")
        expect(lines[9] == START_PROMPT.rstrip(), f"prompt row {lines[9]!r}")
        keys("n", "Enter")
        wait_for("the closing word", lambda: row_of(CLOSING_WORD) == 10)
        wait_for("the end", lambda: ended_with() == 0)
    return body


def text_left_on_the_line(d):
    # The question of how wide a box character is drawn erases only what
    # it wrote: what stood before the cursor stays, and the banner follows
    # it as it would on a terminal that is not asked.
    if not wait_for("the start prompt", lambda: at_prompt(START_PROMPT)):
        return
    lines = screen()
    expect(lines[0].rstrip() == "Name: " + filled(BANNER[0]).rstrip(), f"first row {lines[0]!r}")
    expect(lines[1].rstrip() == filled(BANNER[1]).rstrip(), f"second row {lines[1]!r}")
    answer("y", 0)


def korean_under_c_locale(d):
    # A terminal under the C locale is taken to be UTF-8.
    opening_screen(d)
    answer("y", 0)


def korean_on_code_page_949(d):
    # The bytes go out as held; a console with a CP949 font would draw the
    # boxes two columns wide, this terminal draws them one.
    if not wait_for("the start prompt", lambda: at_prompt(START_PROMPT)):
        return
    expect(row_of("│" + BANNER[1][1:-1] + "│") == 1, "banner text not shown as held")
    answer("y", 0)


def main():
    if shutil.which("tmux") is None:
        print("tmux is missing")
        return 1
    exe = os.path.abspath(sys.argv[1])
    session(command(exe), "full run", full_run, old=OLD)
    session(command(exe), "out of range", out_of_range)
    session(command(exe), "decline", decline)
    session(command(exe), "80 columns", eighty_columns, width=80)
    # A Windows console is given one column less.
    for width in (60, 50):
        room = width - exe.endswith(".exe")
        session(command(exe), f"{width} columns", narrow_box(room), width=width)
    # Wine's console on a terminal takes neither Ctrl+D nor Ctrl+Z as the
    # end of input, and is not meant for the C locale.
    if exe.endswith(".exe"):
        # Question 2 is 81 columns: on a console of 81 it breaks as at 80,
        # since the console's last column is not written.
        session(command(exe), "81 columns", eighty_columns, width=81)
        session([WINE, WINE_CMD, "/c", f"chcp 949 >nul && {windows_path(exe)}"],
                "code page 949", korean_on_code_page_949)
    else:
        session(command(exe), "end of input refuses", end_of_input_refuses)
        session(command(exe), "Ctrl+Z byte", ctrl_z_byte_drops_rest_of_line)
        session(command(exe), "C locale", korean_under_c_locale, locale="C")
        session(["sh", "-c", 'printf "Name: "; exec "$0"', exe], "text left on the line",
                text_left_on_the_line)
    print(f"{len(failures)} failures" if failures else "all sessions ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
