"""The opening screen in a real terminal emulator: xterm under Xvfb, in the
four settings Korean users meet (UTF-8 or EUC-KR through luit, box
characters drawn one column wide or two). A screenshot of each must show
the banner's box closed: the rightmost ink of all nine banner lines in the
same cell, the 78th column's or the one before it, both rules drawn from
the first column, and the start prompt on the tenth line, nothing below.
The screenshots are left in the build directory as xterm-*.png."""

import os
import subprocess
import time

import pytest

from harness import dies_with_test
from pty_terminal import korean_env

COLUMNS, ROWS = 100, 30
XTERM = ["xterm", "-b", "0", "-geometry", f"{COLUMNS}x{ROWS}+0+0",
         "-fa", "DejaVu Sans Mono", "-fs", "11", "+sb"]
# locale, xterm's options for it
SETTINGS = {
    "utf8": ("ko_KR.UTF-8", []),
    "utf8-cjk-width": ("ko_KR.UTF-8", ["-cjk_width"]),
    "euckr": ("ko_KR.EUC-KR", ["-lc"]),
    "euckr-cjk-width": ("ko_KR.EUC-KR", ["-lc", "-cjk_width"]),
}


def window_of(pid, env, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--pid", str(pid), "--class", "xterm"],
                           capture_output=True, text=True, env=env)
        if r.stdout.split():
            return r.stdout.split()[-1]
        time.sleep(0.1)
    return None


def screenshot(window, env):
    """The window's pixels: (width, height, rows of RGB triples as bytes),
    or None when the window cannot be read."""
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                         capture_output=True, env=env, timeout=30).stdout
    # P6, width, height, maxval, then the pixels after one white-space byte.
    fields = ppm.split(maxsplit=4)
    if len(fields) < 5 or fields[0] != b"P6":
        return None
    width, height = int(fields[1]), int(fields[2])
    pixels = ppm[len(ppm) - width * height * 3:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def ink_by_row(width, height, rows):
    """For each text row, the cells of its leftmost and rightmost ink, or
    None; the background is the colour of the top-right pixel."""
    cw, ch = width // COLUMNS, height // ROWS
    background = rows[0][-3:]
    blank = background * width
    found = []
    for r in range(ROWS):
        left = right = None
        for y in range(r * ch, (r + 1) * ch):
            row = rows[y]
            if row == blank:
                continue
            xs = [x for x in range(width) if row[x * 3:x * 3 + 3] != background]
            left = xs[0] if left is None else min(left, xs[0])
            right = xs[-1] if right is None else max(right, xs[-1])
        found.append((left // cw, right // cw) if left is not None else None)
    return found


def judge(ink):
    """What is wrong with the opening screen whose ink by row is given."""
    errors = []
    banner, prompt, rest = ink[:9], ink[9], ink[10:]
    if None in banner or prompt is None or any(rest):
        errors.append(f"rows with ink {[i for i, r in enumerate(ink) if r]}, "
                      "expected the banner on 9 and the prompt on the 10th")
        return errors
    edges = {right for _, right in banner}
    if len(edges) != 1 or not edges <= {76, 77}:
        errors.append(f"right edges in cells {[right for _, right in banner]}")
    if banner[0][0] != 0 or banner[8][0] != 0:
        errors.append("a rule does not start in the first column")
    return errors


def wait_for_prompt(window, env, timeout=20):
    """Screenshots until two in a row show the same ink, down to the tenth
    row; that ink by row."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        shot = screenshot(window, env)
        ink = ink_by_row(*shot) if shot else None
        if ink and ink[9] is not None and ink == last:
            return ink
        last = ink
        time.sleep(0.3)
    return last


def save_png(path, window, env):
    subprocess.run(["import", "-window", window, path], env=env, timeout=30)


@pytest.mark.native
@pytest.mark.parametrize("name", SETTINGS.keys())
def test_opening_screen_in_xterm(exe, scratch_dir, display, locales, build_dir, name):
    locale, options = SETTINGS[name]
    env = dict(korean_env(locale, locales), DISPLAY=display)
    with open(os.path.join(scratch_dir, "xterm.log"), "w+") as log:
        term = subprocess.Popen(XTERM + options + ["-e", "sh", "-c", f"'{exe}'; exec sleep 600"],
                                cwd=scratch_dir, env=env, stdout=log, stderr=log,
                                preexec_fn=dies_with_test)
        try:
            window = window_of(term.pid, env)
            log.seek(0)
            assert window is not None, f"no xterm window (status {term.poll()}): {log.read()}"
            ink = wait_for_prompt(window, env)
            save_png(os.path.join(build_dir, f"xterm-{name}.png"), window, env)
        finally:
            term.kill()
            term.wait()
    assert ink, "no screenshot"
    errors = judge(ink)
    assert not errors, "\n".join(errors)
