"""An X display for programs that need a screen (xterm, Wine's console
windows), and the keys typed into its windows."""

import os
import subprocess

from harness import dies_with_test


def start_display():
    """An Xvfb server on a display of its own choosing; (process, name)."""
    read, write = os.pipe()
    # Kept as it is when the last client leaves, so that the next can come.
    p = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                          "-screen", "0", "1024x768x24"], pass_fds=(write,),
                         preexec_fn=dies_with_test,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    return p, ":" + number


def xdotool(env, *args):
    """xdotool's output, word by word: the windows a search found."""
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=env,
                          timeout=30).stdout.split()


def type_lines(env, window, lines):
    """Types each line, then Enter, into window."""
    xdotool(env, "windowfocus", "--sync", window)
    for line in lines:
        xdotool(env, "type", "--delay", "20", line)
        xdotool(env, "key", "Return")
