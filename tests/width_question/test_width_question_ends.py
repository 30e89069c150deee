"""An end during the width question's wait, on a terminal that never answers
it, so that the end comes while the question stands on the line: typed,
sent or a hang-up."""

import os
import signal
import termios

import pytest

from ends import no_core
from harness import command, scratch
from pty_terminal import compile_entry

# The same ends during the width question's wait, on a terminal that never
# answers it, so that they come while the question stands on the line.
DURING_THE_WAIT = [pytest.param(signal.SIGINT, "C-c", id="ctrl_c_typed"),
                   pytest.param(signal.SIGQUIT, "C-\\", id="ctrl_backslash_typed"),
                   pytest.param(signal.SIGHUP, None, id="SIGHUP"),
                   pytest.param(signal.SIGTERM, None, id="SIGTERM")]
DEAF = "screen-deaf|screen asking what it never answers,\n\tu7=\\E[99n, use=screen,\n"


@pytest.mark.native
@pytest.mark.parametrize("sig, key", DURING_THE_WAIT)
def test_end_during_the_width_question(exe, tmux, sig, key):
    """The modes given back and the question erased, as when the wait is
    over: nothing of it is left on the screen."""
    with scratch() as entries:
        compile_entry(DEAF, entries)
        t = tmux(["env", f"TERMINFO={entries}", "TERM=screen-deaf", *command(exe)])
        pane = os.open(t.pane("#{pane_tty}"), os.O_RDWR | os.O_NOCTTY)
        try:
            # The program waits for the answer with the echo off.
            t.wait_for("the wait", lambda: termios.tcgetattr(pane)[3] & termios.ECHO == 0,
                       timeout=10)
            if key:
                t.keys(key)
            else:
                os.kill(t.program_pid(), sig)
            status = t.wait_for_end()
            modes = termios.tcgetattr(pane)
        finally:
            os.close(pane)
    no_core(t.d)
    assert status == -sig
    assert modes[3] & termios.ECHO and modes[6][termios.VEOL] != b"R", "modes not given back"
    assert not any(line.strip() for line in t.screen()), f"left on the screen: {t.screen()!r}"
