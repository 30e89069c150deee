"""The Windows program on a console window of its own, as Explorer, a
shortcut or the Run box start it, under Wine with a display (Xvfb): a
refusal keeps the window, with a line saying to press Enter, until Enter
is pressed; a complete run closes it at once. The keys are typed into the
window itself. A screenshot of the kept window is left in the current
directory as console-window.png. Wine's desktop takes its display from
the process that starts it, so this test runs alone and starts Wine
afresh on its display, and then afresh again without one.
Usage: console_window.py EXAM_EXE CONSOLE_PARENT_EXE"""

import os
import shutil
import subprocess
import sys

from harness import (WINE, answer_file, dies_with_test, environment, report, scratch, stop_wine,
                     summary, wait_until, windows_path)
from xterm_screen import start_display, type_lines, xdotool


def status_of(d):
    try:
        with open(os.path.join(d, "status")) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    return text.strip() if text.endswith("\n") else None


def run(exe, parent, display, lines, kept):
    """Types lines into the program's own window; kept: whether the window
    must then stay until Enter. (errors, status, Exam.txt)."""
    errors = []
    with scratch() as d:
        env = dict(environment(), DISPLAY=display)
        p = subprocess.Popen([WINE, parent, "--new-console", "status", windows_path(exe)],
                             cwd=d, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=dies_with_test)
        try:
            windows = []
            if not wait_until(lambda: windows.extend(xdotool(env, "search", "--name", r"exam\.exe$"))
                        or windows, 60, 0.1):
                return ["no console window"], None, None
            type_lines(env, windows[0], lines)
            if kept:
                if wait_until(lambda: status_of(d) is not None, 8, 0.1):
                    errors.append(f"window closed at once, status {status_of(d)}")
                elif not xdotool(env, "search", "--name", r"exam\.exe$"):
                    errors.append("the window went while the program waited")
                else:
                    subprocess.run(["import", "-window", windows[0], "console-window.png"],
                                   env=env, capture_output=True, timeout=30)
                    xdotool(env, "key", "Return")
            if not wait_until(lambda: status_of(d) is not None, 30, 0.1):
                errors.append("the program did not end")
            status = status_of(d)
            got = answer_file(d)
        finally:
            if p.poll() is None:
                p.kill()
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
        cases = [
            # name, lines typed, kept?, status, Exam.txt
            ("a refusal keeps the window until Enter", ["y", "7"], True, "0x1", b""),
            ("a complete run closes it at once", ["y", "1", "2", "3"], False, "0",
             b"1 \r\n2 \r\n3 \r\n"),
        ]
        for name, lines, kept, want, answers in cases:
            errors, status, got = run(exe, parent, display, lines, kept)
            if status != want:
                errors.append(f"status {status}, expected {want}")
            if got != answers:
                errors.append(f"Exam.txt {got!r}, expected {answers!r}")
            failed += not report(name, errors)
    finally:
        stop_wine()
        server.kill()
        server.wait()
        # Wine as the other tests found it: warm, with no display.
        subprocess.run([os.path.join(os.path.dirname(__file__), "setup_wine32.sh"),
                        os.environ["WINEPREFIX"]], capture_output=True,
                       env={k: v for k, v in environment().items() if k != "DISPLAY"})
    return summary(2 - failed, failed)


if __name__ == "__main__":
    sys.exit(main())
