"""The Windows program on a console window of its own, as Explorer, a
shortcut or the Run box start it, under Wine with a display (Xvfb): a
refusal keeps the window, with a line saying to press Enter, until Enter
is pressed, the answers written before; a complete run and a declined
start close it, and so does a refusal on a window shared with a parent or
with input from a pipe. The keys are typed into the window itself. A
screenshot of the kept window is left in the build directory as
console-window.png. console_parent.exe, built beside the program, gives
the program its window. Wine's desktop takes its display from the
process that starts it, so this module runs alone and starts Wine afresh
on its display, and then afresh again without one."""

import os
import subprocess

import pytest

from harness import (ANSWERS, CLOSE_PROMPT, COMPLETED, OUT_OF_RANGE, WINE, answer_file, beside,
                     dies_with_test, environment, piped_output, scratch, stop_wine, wait_until,
                     warning, windows_path)
from x_display import type_lines, xdotool

pytestmark = pytest.mark.windows
HELPERS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "helpers")


def status_of(d):
    try:
        with open(os.path.join(d, "status")) as f:
            text = f.read()
    except FileNotFoundError:
        return None
    return text.strip() if text.endswith("\n") else None


def shows_the_close_prompt(d):
    """The window's last rows, read from its console: the refusal, and under
    it the line that asks for Enter."""
    open(os.path.join(d, "read-screen"), "w").close()
    screen = os.path.join(d, "screen.txt")
    if not wait_until(lambda: os.path.exists(screen), 10, 0.1):
        return ["the window's text could not be read"]
    with open(screen, encoding="utf-8") as f:
        rows = [r for r in f.read().split("\n") if r.strip()]
    if rows[-2:] != [OUT_OF_RANGE, CLOSE_PROMPT]:
        return [f"the window ends {rows[-3:]!r}, not the refusal and {CLOSE_PROMPT!r}"]
    return []


def told_at_the_prompt(d):
    with open(os.path.join(d, "errors.txt"), "rb") as f:
        told = f.read()
    want = warning(".exe", "", "Disk full")
    return [] if told == want else [f"standard error at the prompt {told!r}, expected {want!r}"]


def run(exe, display, shots, how, lines, kept, waiting=None, full=False, after=None):
    """Types lines into the window that console_parent gives the program
    as how says (its mode and last argument); kept: whether the window must
    then stay until Enter; waiting(d): what is wrong while it waits; full:
    Exam.txt on a full device; after(d): what is wrong once it ended.
    (errors, status, Exam.txt)."""
    parent = beside(exe, "console_parent")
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
                    subprocess.run(["import", "-window", windows[0],
                                    os.path.join(shots, "console-window.png")],
                                   env=env, capture_output=True, timeout=30)
                    xdotool(env, "key", "Return")
            if not wait_until(lambda: status_of(d) is not None, 30, 0.1):
                errors.append("the program did not end")
            status = status_of(d)
            got = None if full else answer_file(d)
            if after and status is not None:
                errors += after(d)
        finally:
            if p.poll() is None:
                p.kill()
                # What it started would stay, and its window be taken for
                # the next case's.
                stop_wine(env)
            p.wait()
    return errors, status, got


@pytest.fixture(scope="module")
def wine_on_display(wine, display):
    """Wine started afresh on the display; after the module, as the other
    tests found it: warm, with no display."""
    stop_wine()
    yield display
    stop_wine()
    subprocess.run([os.path.join(HELPERS, "setup_wine32.sh"),
                    os.environ["WINEPREFIX"]], capture_output=True,
                   env={k: v for k, v in environment().items() if k != "DISPLAY"})


OWN = ("--new-console",)
# console_parent's mode, lines typed, kept?, status, Exam.txt
CASES = {
    "a_refusal_keeps_the_window_until_enter": (OWN, ["y", "7"], True, "0x1", b""),
    "a_complete_run_closes_it_at_once": (OWN, ["y", *map(str, ANSWERS)], False, "0", COMPLETED),
    "a_declined_start_closes_it_after_the_pause": (OWN, ["n"], False, "0", None),
    # The third Enter is typed while question 1 is still being cleared,
    # well before the prompt: it does not count.
    "an_enter_typed_before_the_prompt_does_not_close_it": (OWN, ["y", "7", ""], True, "0x1",
                                                           b""),
    # As from cmd.exe: the window is not the program's alone.
    "on_a_window_shared_with_its_parent_a_refusal_ends_at_once": (("--shared",), ["y", "7"],
                                                                  False, "0x1", b""),
    "with_input_from_a_launchers_pipe_a_refusal_ends_at_once": (("--fed", "y|7|"), [], False,
                                                               "0x1", b""),
}


@pytest.mark.parametrize("how, lines, kept, status, exam_txt", CASES.values(), ids=CASES.keys())
def test_console_window(exe, wine_on_display, build_dir, how, lines, kept, status, exam_txt):
    waiting = shows_the_close_prompt if kept and how == OWN else None
    errors, got_status, got = run(exe, wine_on_display, build_dir, how, lines, kept, waiting)
    assert not errors, "\n".join(errors)
    assert got_status == status
    assert got == exam_txt


def test_with_its_output_captured_a_refusal_ends_at_once(exe, wine_on_display, build_dir):
    """A launcher that captures the output starts the program alone on a
    window of its own: nobody would see a prompt to press Enter, so a
    refusal ends at once, and the file holds what a pipe would."""
    def captured(d):
        with open(os.path.join(d, "out.txt"), "rb") as f:
            out = f.read()
        want = piped_output(1, refused=True)
        return [] if out == want else [f"output {out!r}, expected {want!r}"]
    errors, status, got = run(exe, wine_on_display, build_dir, ("--output", "out.txt"),
                              ["y", "7"], False, after=captured)
    assert not errors, "\n".join(errors)
    assert (status, got) == ("0x1", b"")


def test_answers_written_or_said_not_to_be_before_the_prompt(exe, wine_on_display, build_dir):
    errors, status, _ = run(exe, wine_on_display, build_dir, ("--errors", "errors.txt"),
                            ["y", "1", "7"], True, told_at_the_prompt, full=True)
    assert not errors, "\n".join(errors)
    assert status == "0x2"


def test_exam_txt_holds_the_answers_while_the_prompt_waits(exe, wine_on_display, build_dir):
    errors, status, got = run(exe, wine_on_display, build_dir, OWN, ["y", "2", "7"], True,
                              lambda d: [] if answer_file(d) == b"2 \r\n"
                              else [f"Exam.txt {answer_file(d)!r} at the prompt"])
    assert not errors, "\n".join(errors)
    assert (status, got) == ("0x1", b"2 \r\n")
