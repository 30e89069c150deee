"""The Windows program on a console window of its own, as Explorer, a
shortcut or the Run box start it, under Wine with a display (Xvfb): a
refusal keeps the window, with a line saying to press Enter, until Enter
is pressed, the answers written before; a complete run and a declined
start close it, and so does a refusal on a window shared with a parent or
with input from a pipe. The keys are typed into the window itself. A
screenshot of the kept window is left in the current directory as
console-window.png. Wine's desktop takes its display from
the process that starts it, so this test runs alone and starts Wine
afresh on its display, and then afresh again without one.
Usage: console_window.py EXAM_EXE CONSOLE_PARENT_EXE"""

import os
import shutil
import subprocess
import sys

from harness import (WINE, answer_file, dies_with_test, environment, report, scratch, stop_wine,
                     summary, wait_until, warning, windows_path)
from xterm_screen import start_display, type_lines, xdotool


def status_of(d):
    try:
        with open(os.path.join(d, "status")) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    return text.strip() if text.endswith("\n") else None


def told_at_the_prompt(d):
    with open(os.path.join(d, "errors.txt"), "rb") as f:
        told = f.read()
    want = warning(".exe", "", "Disk full")
    return [] if told == want else [f"standard error at the prompt {told!r}, expected {want!r}"]


def run(exe, parent, display, how, lines, kept, waiting=None, full=False):
    """Types lines into the window that console_parent gives the program
    as how says (its mode and last argument); kept: whether the window must
    then stay until Enter; waiting(d): what is wrong while it waits; full:
    Exam.txt on a full device. (errors, status, Exam.txt)."""
    errors = []
    with scratch() as d:
        if full:
            os.symlink("/dev/full", os.path.join(d, "Exam.txt"))
        env = dict(environment(), DISPLAY=display)
        p = subprocess.Popen([WINE, parent, how[0], "status", windows_path(exe), *how[1:]],
                             cwd=d, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=dies_with_test)
        try:
            windows = []
            # Fed input needs no window to type into, and may end before one is found.
            if lines and not wait_until(
                    lambda: windows.extend(xdotool(env, "search", "--name", r"exam\.exe$"))
                    or windows, 60, 0.1):
                return ["no console window"], None, None
            if lines:
                type_lines(env, windows[0], lines)
            if kept:
                if wait_until(lambda: status_of(d) is not None, 8, 0.1):
                    errors.append(f"window closed at once, status {status_of(d)}")
                elif not xdotool(env, "search", "--name", r"exam\.exe$"):
                    errors.append("the window went while the program waited")
                else:
                    errors += waiting(d) if waiting else []
                    subprocess.run(["import", "-window", windows[0], "console-window.png"],
                                   env=env, capture_output=True, timeout=30)
                    xdotool(env, "key", "Return")
            if not wait_until(lambda: status_of(d) is not None, 30, 0.1):
                errors.append("the program did not end")
            status = status_of(d)
            got = None if full else answer_file(d)
        finally:
            if p.poll() is None:
                p.kill()
                # What it started would stay, and its window be taken for
                # the next case's.
                stop_wine(env)
            p.wait()
    return errors, status, got


def main():
    exe, parent = (os.path.abspath(a) for a in sys.argv[1:3])
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print(f"{tool} is missing")
            return 1
    server, display = start_display()
    failed = 0
    stop_wine()
    try:
        own = ("--new-console",)
        cases = [
            # name, console_parent's mode, lines typed, kept?, status, Exam.txt
            ("a refusal keeps the window until Enter", own, ["y", "7"], True, "0x1", b""),
            ("a complete run closes it at once", own, ["y", "1", "2", "3"], False, "0",
             b"1 \r\n2 \r\n3 \r\n"),
            ("a declined start closes it after the pause", own, ["n"], False, "0", None),
            # The third Enter is typed while question 1 is still being
            # cleared, well before the prompt: it does not count.
            ("an Enter typed before the prompt does not close it", own, ["y", "7", ""], True,
             "0x1", b""),
            # As from cmd.exe: the window is not the program's alone.
            ("on a window shared with its parent, a refusal ends at once", ("--shared",),
             ["y", "7"], False, "0x1", b""),
            ("with input from a launcher's pipe, a refusal ends at once",
             ("--fed", "y|7|"), [], False, "0x1", b""),
        ]
        for name, how, lines, kept, want, answers in cases:
            errors, status, got = run(exe, parent, display, how, lines, kept)
            if status != want:
                errors.append(f"status {status}, expected {want}")
            if got != answers:
                errors.append(f"Exam.txt {got!r}, expected {answers!r}")
            failed += not report(name, errors)
        # While the prompt waits, the answers are already written, and a
        # failure to write them has been told.
        name = "the answers are written, or said not to be, before the prompt"
        errors, status, got = run(exe, parent, display, ("--errors", "errors.txt"),
                                  ["y", "1", "7"], True, told_at_the_prompt, full=True)
        if status != "0x2":
            errors.append(f"status {status}, expected 0x2")
        failed += not report(name, errors)
        name = "Exam.txt holds the answers while the prompt waits"
        errors, status, got = run(exe, parent, display, own, ["y", "2", "7"], True,
                                  lambda d: [] if answer_file(d) == b"2 \r\n"
                                  else [f"Exam.txt {answer_file(d)!r} at the prompt"])
        if status != "0x1" or got != b"2 \r\n":
            errors.append(f"status {status}, Exam.txt {got!r}")
        failed += not report(name, errors)
    finally:
        stop_wine()
        server.kill()
        server.wait()
        # Wine as the other tests found it: warm, with no display.
        subprocess.run([os.path.join(os.path.dirname(__file__), "setup_wine32.sh"),
                        os.environ["WINEPREFIX"]], capture_output=True,
                       env={k: v for k, v in environment().items() if k != "DISPLAY"})
    return summary(len(cases) + 2 - failed, failed)


if __name__ == "__main__":
    sys.exit(main())
