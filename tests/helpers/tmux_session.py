"""A program in a terminal, as an examinee meets it: a tmux session of its
own, what its screen shows, the keys typed into it, how the program ended."""

import os
import subprocess
import sys
import time

from harness import (ANSWER_PROMPT, ANSWERS, QUIET, START_PROMPT, UNANSWERED, answer_file,
                     display_columns, load, question, reading_stdin, tree, waiting_at)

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


class Session:
    """One program in a tmux server of its own, started in directory d;
    `status` is the file its keeper writes the exit status to."""

    def __init__(self, socket, d, status):
        self.socket, self.d, self.status = socket, d, status
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", WINEDEBUG="-all")
        self.env.pop("TMUX", None)

    def tmux(self, *args):
        r = subprocess.run(["tmux", "-u", "-L", self.socket, *args], capture_output=True,
                           env=self.env, text=True, timeout=30)
        return r.stdout

    def start(self, argv, locale, width):
        # The columns the program writes for: a Windows console is given
        # one less than its window.
        self.wine = any(str(a).endswith(".exe") for a in argv)
        self.columns = width - self.wine
        # As separate arguments tmux runs the keeper itself, not through the
        # user's shell, which as the pane's process would die by a Ctrl+\ or
        # a Ctrl+C typed to the program and take the pane with it.
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "quiz", "-x", str(width),
                  "-y", "40", "-c", self.d, "-e", "LANG=" + locale, "-e", "LC_ALL=" + locale,
                  "-e", "WINEDEBUG=-all", sys.executable, "-c", KEEPER, self.status,
                  str(os.getpid()), *argv)

    def stop(self):
        """Ends the server and removes its socket, which a server killed
        with its pane's process group leaves behind."""
        self.tmux("kill-server")
        where = os.path.join(os.environ.get("TMUX_TMPDIR", "/tmp"), f"tmux-{os.getuid()}")
        try:
            os.unlink(os.path.join(where, self.socket))
        except FileNotFoundError:
            pass

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "quiz").split("\n")

    def pane(self, fmt):
        return self.tmux("display-message", "-p", "-t", "quiz", fmt).strip()

    def keys(self, *names):
        self.tmux("send-keys", "-t", "quiz", *names)

    def wait_for(self, what, test, timeout=30):
        """Waits until test() holds; fails, showing the screen, when it
        does not within timeout s, or at once when the program waits at a
        prompt instead, its screen unchanged (waiting_at)."""
        end = time.monotonic() + timeout
        last, changed = None, time.monotonic()
        while time.monotonic() < end:
            if test():
                return
            screen = self.screen()
            if screen != last:
                last, changed = screen, time.monotonic()
            else:
                shown = self.waiting_at(screen, time.monotonic() - changed)
                # What it waits at may be what the case waits for, shown
                # since test() was asked.
                if shown and not test():
                    raise AssertionError(f"waiting for {what}, the program waits at {shown}; "
                                         f"{load()}; screen:\n" + "\n".join(screen))
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {what}; {load()}; screen:\n"
                             + "\n".join(self.screen()))

    def waiting_at(self, screen, unchanged):
        """Where the program waits, screen unchanged for that many s, at a
        prompt with nothing typed after it: reading its input for
        UNANSWERED s (where that can be seen), or for QUIET s; None while
        it does not."""
        if unchanged < UNANSWERED or self.ended_with() is not None:
            return None
        prompt = next((p for p in (ANSWER_PROMPT, START_PROMPT) if self.at_prompt(p, screen)),
                      None)
        # The program itself, or the one it runs (a slow link's); under
        # Wine its console's own reader is always reading.
        pid = None if self.wine else self.program_pid()
        reading = pid is not None and any(reading_stdin(p) for p in tree(pid))
        if prompt is None or not (reading or unchanged >= QUIET):
            return None
        return (waiting_at("\n".join(screen))
                + f", its screen unchanged for {unchanged:.1f} s"
                + (", reading at a prompt that the case does not answer" if reading else ""))

    def row_of(self, text):
        return next((i for i, l in enumerate(self.screen()) if l.rstrip() == text.rstrip()), -1)

    def at_prompt(self, prompt, screen=None):
        """The prompt is the last thing on screen (or on the screen given)
        and the cursor waits after it."""
        lines = [l for l in (screen or self.screen()) if l.strip()]
        return (bool(lines) and lines[-1] == prompt.rstrip()
                and self.pane("#{cursor_x}") == str(display_columns(prompt)))

    def ended_with(self):
        """The exit status once the program has ended, else None."""
        try:
            with open(self.status) as f:
                text = f.read()
        except FileNotFoundError:
            return None
        return int(text) if text.endswith("\n") else None

    def wait_for_end(self):
        """Waits for the program to end; its exit status."""
        self.wait_for("the end", lambda: self.ended_with() is not None)
        return self.ended_with()

    def program_pid(self):
        """The pid of the process that the keeper started."""
        try:
            with open(self.status + ".pid") as f:
                return int(f.read())
        except FileNotFoundError:
            return None

    def question_shown(self, n):
        """Question n is on the screen from its top, as it breaks there."""
        rows = question(n, self.columns).split("\n")[:-1]
        return self.screen()[:len(rows)] == rows

    def answer(self, key, question_next):
        """Types an answer and Enter, and waits for the next question."""
        self.keys(key, "Enter")
        n = question_next
        self.wait_for(f"question {n + 1}", lambda: self.question_shown(n))

    def wait_for_prompt(self, prompt=START_PROMPT):
        self.wait_for(f"the prompt {prompt!r}", lambda: self.at_prompt(prompt))

    def start_quiz(self):
        self.wait_for_prompt()
        self.answer("y", 0)

    def reach_question(self, k, answers=ANSWERS):
        """Starts the quiz and answers k questions; returns once question
        k + 1 waits at its prompt."""
        self.start_quiz()
        for n in range(k):
            self.answer(str(answers[n]), n + 1)
        self.wait_for_prompt(ANSWER_PROMPT)

    def answers(self):
        return answer_file(self.d)
