"""The width question as an examinee meets it, in tmux: from the start
prompt on, every key acts and shows as on a terminal that is never asked,
whether the terminal answers late, answers half, answers otherwise, or
never answers, and after an answer later than the wait; Ctrl+Z while the
answer is awaited gives the shell the modes it had and never the answer,
and stops nothing where stopping is ignored; at the right margin the
question erases only what it wrote. Only the quiz asks it: the usage, the
version, the marking and every refusal neither ask nor wait."""

import os
import re
import select
import shutil
import subprocess
import sys
import termios
import time

import pytest

from harness import ANSWERS, CLOSING_WORD, START_PROMPT, assert_took, scratch
from pty_terminal import compile_entry, korean_env, read_until, start_on_terminal, terminfo_bytes

pytestmark = pytest.mark.native

SLOW_TERMINAL = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "helpers",
                             "slow_terminal.py")
# tmux's own terminal, asked; the same without the request, never asked;
# and one whose request tmux does not answer.
ASKED, NOT_ASKED, DEAF = "screen", "screen-noask", "screen-deaf"
ENTRIES = (f"{NOT_ASKED}|{ASKED} without the position request,\n\tu7@, use={ASKED},\n"
           f"{DEAF}|{ASKED} asking what it never answers,\n\tu7=\\E[99n, use={ASKED},\n")

# How the terminal answers: slow_terminal.py's arguments before the program.
ANSWERING = {
    "never_answers": ["1000"],
    "answers_0.7_s_late": ["0.7"],
    "answers_1.5_s_late": ["1.5"],
    "answers_one_report_of_two": ["--only-first", "0"],
    # Replies that are no report: the terminal's, not the examinee's keys.
    "answers_without_a_column": ["--reply", r"\033[12;R", "0"],
    "answers_in_the_private_form": ["--reply", r"\033[?1;1R", "0"],
    "answers_with_an_8_bit_csi": ["--reply", r"\x9b1;1R", "0"],
    "answers_a_five_digit_column": ["--reply", r"\033[1;12345R", "0"],
}

# Keys typed from the prompt on, as tmux names them, a group at a time.
TYPING = {
    "backspace": [["n", "BSpace"], ["y", "Enter"]] + [[str(a), "Enter"] for a in ANSWERS],
    "a_capital_r_erased": [["y", "R"], ["BSpace", "BSpace"], ["n", "Enter"]],
    "kill_word_erase_and_ends_of_input": [["n", "C-u"], ["y", "Enter"], ["1", "2", "C-w"],
                                          ["3", "Enter"], ["4", "C-d"], ["C-d"], ["1", "Enter"]]
                                         + [[str(a), "Enter"] for a in ANSWERS[3:]],
    "a_literal_ctrl_z_then_ctrl_c": [["y", "Enter"], ["1", " ", "C-v", "C-z", "9", "Enter"],
                                     ["C-c"]],
}


@pytest.fixture(scope="module")
def entries():
    with scratch() as d:
        compile_entry(ENTRIES, d)
        yield d


def settled(t, least=0.3):
    """The screen once it has not changed for a while: the same three times
    in a row, 0.2 s apart, so that a busy machine's slow redraw is not
    taken for the end of one."""
    time.sleep(least)
    seen = [t.screen()]
    while len(seen) < 3 or seen[-3] != seen[-1] or seen[-2] != seen[-1]:
        time.sleep(0.2)
        seen.append(t.screen())
    return seen[-1]


def typed(tmux, exe, entries, term, answering, typing, want=None):
    """The screens after each group of keys, the status and Exam.txt; with
    want, each screen is awaited until it is the one wanted."""
    t = tmux(["env", f"TERMINFO={entries}", f"TERM={term}", sys.executable, SLOW_TERMINAL,
              *answering, exe], old=b"1 \r\n1 \r\n1 \r\n")
    t.wait_for_prompt()
    screens = []
    for i, keys in enumerate(typing):
        t.keys(*keys)
        if want is None:
            screens.append(settled(t))
        else:
            t.wait_for(f"the screen after {keys}", lambda: t.screen() == want[i], timeout=10)
            screens.append(want[i])
    return screens, t.wait_for_end(), t.answers()


@pytest.mark.parametrize("typing", TYPING.values(), ids=TYPING.keys())
@pytest.mark.parametrize("answering", ANSWERING.values(), ids=ANSWERING.keys())
def test_from_the_prompt_on_keys_act_as_where_never_asked(exe, tmux, entries, answering,
                                                           typing):
    plain = typed(tmux, exe, entries, NOT_ASKED, ["0"], typing)
    asked = typed(tmux, exe, entries, ASKED, answering, typing, plain[0])
    assert asked[1:] == plain[1:], "(status, Exam.txt) differ"
    shown = [line for screen in asked[0] for line in screen if "^[" in line or ";1R" in line]
    assert not shown, f"the answer showed: {shown[0]!r}"


# An answer later than the wait, echoed where the cursor stood, as tmux
# shows it: a cost of asking at all, left out where screens are compared.
ECHOED = re.compile(r"\^\[\[\d+;\d+R")
# Stands among the keys for: here the late answer has shown.
LATE = None

# Keys typed once an answer later than the wait has come: (how late it
# comes, in s, the keys). At question 1 it comes later, so that the start
# is typed before it on a busy machine too.
AFTER_A_LATE_ANSWER = {
    "ctrl_d_at_the_prompt": (2.0, [LATE, ["C-d"]]),
    "ctrl_d_at_question_1": (3.0, [["y", "Enter"], LATE, ["C-d"]]
                             + [[str(a), "Enter"] for a in ANSWERS]),
}


def late_typed(tmux, exe, entries, term, delay, typing):
    """The screens after each group of keys, the echo of a late answer left
    out, the status and Exam.txt."""
    t = tmux(["env", f"TERMINFO={entries}", f"TERM={term}", sys.executable, SLOW_TERMINAL,
              str(delay), exe], old=b"1 \r\n1 \r\n1 \r\n")
    # The late answer may follow the prompt before the prompt is seen.
    t.wait_for("the prompt", lambda: any(l.startswith(START_PROMPT.rstrip()) for l in t.screen()))
    screens = []
    for keys in typing:
        if keys is LATE:
            if term != NOT_ASKED:
                t.wait_for("the late answer", lambda: any(ECHOED.search(l) for l in t.screen()),
                           timeout=10)
            continue
        t.keys(*keys)
        screens.append([ECHOED.sub("", line).rstrip() for line in settled(t)])
    return screens, t.wait_for_end(), t.answers()


@pytest.mark.parametrize("delay, typing", AFTER_A_LATE_ANSWER.values(),
                         ids=AFTER_A_LATE_ANSWER.keys())
def test_keys_after_a_late_answer_act_as_where_never_asked(exe, tmux, entries, delay, typing):
    plain = late_typed(tmux, exe, entries, NOT_ASKED, delay, typing)
    asked = late_typed(tmux, exe, entries, ASKED, delay, typing)
    assert asked[1:] == plain[1:], "(status, Exam.txt) differ"
    assert asked[0] == plain[0], "the screens differ"


# Interactive shells that stop a job at Ctrl+Z, each with a plain prompt.
SHELLS = {
    "dash": ["dash", "-i"],
    "bash": ["bash", "--norc", "--noprofile", "-i"],
    "zsh": ["zsh", "-f", "-i"],
}


@pytest.mark.parametrize("shell", SHELLS.values(), ids=SHELLS.keys())
def test_ctrl_z_while_awaited_gives_the_shell_its_modes(exe, tmux, entries, shell):
    if shutil.which(shell[0]) is None:
        pytest.skip(f"no {shell[0]}")
    t = tmux(["env", f"TERMINFO={entries}", f"TERM={DEAF}", "PS1=$ ", "PROMPT=$ ", *shell])
    t.wait_for_prompt("$ ")
    pane = os.open(t.pane("#{pane_tty}"), os.O_RDWR | os.O_NOCTTY)
    try:
        def modes():
            return termios.tcgetattr(pane)
        shells = settled(t) and modes()
        t.keys(exe, "Enter")
        # The program waits for the answer with the echo off.
        t.wait_for("the wait", lambda: modes()[3] & termios.ECHO == 0, timeout=10)
        t.keys("C-z")
        t.wait_for("the shell again", lambda: t.screen()[-1].startswith("$")
                   or any(l.rstrip() == "$" for l in t.screen()[1:]), timeout=10)
        assert settled(t) and modes() == shells, "the shell's modes not given back"
        assert not any("─" in line for line in t.screen()), "the question left on the line"
        t.keys("fg", "Enter")
        t.wait_for_prompt()
        asked = modes()
        t.keys("n", "Enter")
        t.wait_for("the closing word", lambda: any(l.rstrip() == CLOSING_WORD
                                                   for l in t.screen()))
        t.wait_for("the shell at the end", lambda: t.at_prompt("$ "), timeout=10)
        assert settled(t) and modes() == shells, "the shell's modes not as they were"
    finally:
        os.close(pane)
    # The quiz went on in the terminal's own modes: echo on, lines assembled.
    assert asked[3] & termios.ECHO and asked[3] & termios.ICANON, "the quiz's modes not its own"
    assert asked[6][termios.VEOL] != b"R", "the quiz's modes not its own"


# Ctrl+Z 0.3 s after the question, on a slow link, the shell inside it:
# (shell, how late the answer comes, in s).
STOPPED = {
    "dash_answer_1.0_s_late": ("dash", 1.0),
    "bash_answer_1.0_s_late": ("bash", 1.0),
    "zsh_answer_1.0_s_late": ("zsh", 1.0),
    "bash_answer_1.5_s_late": ("bash", 1.5),
}


# What shows of an answer that a shell or the terminal's echo got: the
# echo as ^[[2;1R, or its digits and R where a shell's editor took the rest.
SHOWN = re.compile(r"\^\[|\dR")


def stopped_and_continued(tmux, exe, entries, term, shell, delay):
    """The shell's line once the program has stopped, each screen from the
    stop on, and Exam.txt: the program run from the shell, Ctrl+Z typed
    0.3 s after the question (on a terminal not asked, after the start),
    then fg and a complete run."""
    t = tmux(["env", f"TERMINFO={entries}", f"TERM={term}", "PS1=$ ", "PROMPT=$ ",
              sys.executable, SLOW_TERMINAL, str(delay), *SHELLS[shell]])
    t.wait_for_prompt("$ ")
    t.keys(exe, "Enter")
    if term == NOT_ASKED:
        t.wait_for_prompt()
    else:
        t.wait_for("the question", lambda: any("─" in line for line in t.screen()), timeout=10)
    time.sleep(0.3)
    t.keys("C-z")
    t.wait_for("the shell again", lambda: t.at_prompt("$ "), timeout=10)
    # Past the answer's time, so that an answer the shell got shows.
    time.sleep(delay + 0.3)
    screens = [settled(t)]
    line = [l for l in screens[0] if l.strip()][-1]
    t.keys("fg", "Enter")
    screens.append(settled(t))
    for keys in [["y", "Enter"]] + [[str(a), "Enter"] for a in ANSWERS]:
        t.keys(*keys)
        screens.append(settled(t))
    t.wait_for("the shell at the end", lambda: t.at_prompt("$ "), timeout=10)
    return line, screens, t.answers()


@pytest.mark.parametrize("shell, delay", STOPPED.values(), ids=STOPPED.keys())
def test_ctrl_z_on_a_slow_link_keeps_the_answer_from_the_shell(exe, tmux, entries, shell,
                                                               delay):
    if shutil.which(shell) is None:
        pytest.skip(f"no {shell}")
    plain = stopped_and_continued(tmux, exe, entries, NOT_ASKED, shell, delay)
    asked = stopped_and_continued(tmux, exe, entries, ASKED, shell, delay)
    shown = [line for screen in asked[1] for line in screen if SHOWN.search(line)]
    assert not shown, f"the answer showed: {shown[0]!r}"
    assert asked[0] == plain[0], "the shell's line after the stop differs"
    assert asked[2] == plain[2], "Exam.txt differs"


# Callers where Ctrl+Z stops nothing: a job of a shell that ignores it, and
# the program run where no shell's job control is (its process group has
# no parent that would continue it): (the pane's command, typed into it).
IGNORING_STOPS = {
    "trap_tstp_ignored_under_bash": (SHELLS["bash"], "sh -c \"trap '' TSTP; exec {}\""),
    "no_job_control": (["dash", "+m", "-i"], "{}"),
}


def ctrl_z_ignored(tmux, exe, entries, term, shell, command):
    """Ctrl+Z during the wait (on a terminal not asked, at the prompt), then
    a complete run: whether the program was seen stopped, its status and
    Exam.txt."""
    t = tmux(["env", f"TERMINFO={entries}", f"TERM={term}", "PS1=$ ", *shell])
    t.wait_for_prompt("$ ")
    pane = os.open(t.pane("#{pane_tty}"), os.O_RDWR | os.O_NOCTTY)
    try:
        t.keys(command.format(exe), "Enter")
        if term == NOT_ASKED:
            t.wait_for_prompt()
        else:
            t.wait_for("the wait", lambda: termios.tcgetattr(pane)[6][termios.VEOL] == b"R",
                       timeout=10)
        t.keys("C-z")
        t.wait_for("the prompt", lambda: any(START_PROMPT.rstrip() in l for l in t.screen()))
        stopped = any("Stopped" in line for line in settled(t))
        for keys in [["y", "Enter"]] + [[str(a), "Enter"] for a in ANSWERS]:
            t.keys(*keys)
        t.wait_for("the shell at the end", lambda: t.at_prompt("$ "), timeout=10)
        t.keys("echo status=$?", "Enter")
        t.wait_for("the status", lambda: any(l.startswith("status=") for l in t.screen()))
        status = next(l for l in t.screen() if l.startswith("status="))
    finally:
        os.close(pane)
    return stopped, status, t.answers()


@pytest.mark.parametrize("shell, command", IGNORING_STOPS.values(), ids=IGNORING_STOPS.keys())
def test_ctrl_z_while_awaited_where_stopping_is_ignored(exe, tmux, entries, shell, command):
    plain = ctrl_z_ignored(tmux, exe, entries, NOT_ASKED, shell, command)
    asked = ctrl_z_ignored(tmux, exe, entries, DEAF, shell, command)
    assert not plain[0], "stopped on a terminal not asked"
    assert asked == plain, "(stopped, status, Exam.txt) differ"


# Output that leaves the cursor at the right margin, the last column
# written, before the program starts, in 80 columns: on the top row, and on
# the bottom row, where the question's character scrolls the screen.
AT_THE_MARGIN = "printf abc; printf '%76sx' ''; exec \"$0\""
ROWS_BEFORE = {"top_row": "", "bottom_row": "printf '%.0s\\n' $(seq 45); "}


@pytest.mark.parametrize("before", ROWS_BEFORE.values(), ids=ROWS_BEFORE.keys())
@pytest.mark.parametrize("answering", [["0"], ["0.7"]], ids=["answered", "answered_0.7_s_late"])
def test_at_the_right_margin_the_question_erases_only_its_own(exe, tmux, entries, answering,
                                                              before):
    def run(term, answering):
        t = tmux(["env", f"TERMINFO={entries}", f"TERM={term}", sys.executable, SLOW_TERMINAL,
                  *answering, "sh", "-c", before + AT_THE_MARGIN, exe], width=80)
        t.wait_for_prompt()
        screen = settled(t)
        t.keys("n", "Enter")
        return screen, t.wait_for_end()

    assert run(ASKED, answering) == run(NOT_ASKED, ["0"])


# What a terminal that answers is sent to be asked; and the bound on a run
# that asks nothing, from before it started: the fault it is for is a run
# that asks and waits the whole wait (1.7 s) for a terminal that never
# answers.
XTERM = "xterm-256color"
NOT_ASKING_BOUND = 0.5
ANSWER_LINES = b"1 \r\n2 \r\n3 \r\n"
BAD_QUESTIONS = "A question without its choices\nANSWER: A\n"

# Runs that are not the quiz: the program's arguments.
NOT_THE_QUIZ = {
    "help": ["--help"],
    "version": ["--version"],
    "mark": ["--mark", "key.txt", "Exam.txt"],
    "an_unknown_option": ["--bogus"],
    "a_question_file_refused": ["-q", "bad.txt"],
}


def on_a_deaf_terminal(exe, source, d, args, until=None):
    """Runs the program with args on a terminal that never answers, in d,
    which holds a good key (the source tree's example question file), an
    answer file and a bad question file: what it wrote until it ended, or
    with until, until it wrote that; and how long from before it started
    to its end (None where it did not end)."""
    with open(os.path.join(d, "key.txt"), "wb") as f:
        with open(os.path.join(source, "doc", "examples", "questions.txt"), "rb") as example:
            f.write(example.read())
    with open(os.path.join(d, "Exam.txt"), "wb") as f:
        f.write(ANSWER_LINES)
    with open(os.path.join(d, "bad.txt"), "w", encoding="utf-8") as f:
        f.write(BAD_QUESTIONS)
    env = dict(korean_env("C.UTF-8"), TERM=XTERM)
    p, master, slave, _ = start_on_terminal([exe, *args], d, env)
    try:
        if until is not None:
            return read_until(master, until), None
        try:
            p.wait(timeout=10)
            took = time.monotonic() - p.started
        except subprocess.TimeoutExpired:
            took = None
        out = b""
        while select.select([master], [], [], 0)[0]:
            chunk = os.read(master, 65536)
            if not chunk:
                break
            out += chunk
        return out, took
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        os.close(master)
        os.close(slave)


@pytest.mark.parametrize("args", NOT_THE_QUIZ.values(), ids=NOT_THE_QUIZ.keys())
def test_what_is_not_the_quiz_never_asks(exe, pytestconfig, args):
    with scratch() as d:
        out, took = on_a_deaf_terminal(exe, pytestconfig.getoption("--source"), d, args)
    assert took is not None, "still running after 10 s"
    assert terminfo_bytes(XTERM, "u7") not in out, f"asked: {out!r}"
    assert out, "wrote nothing"
    assert_took(took, NOT_ASKING_BOUND, " ".join(args), "a run that asks and waits")


@pytest.mark.parametrize("args", [[], ["-q", "key.txt"]], ids=["built_in", "question_file"])
def test_the_quiz_still_asks(exe, pytestconfig, args):
    """The quiz asks, with a question file too, before its banner."""
    with scratch() as d:
        out, _ = on_a_deaf_terminal(exe, pytestconfig.getoption("--source"), d, args,
                                    until=START_PROMPT.encode())
    assert out is not None, "no start prompt"
    u7 = terminfo_bytes(XTERM, "u7")
    assert u7 in out and out.index(u7) < out.index("─".encode()), f"not asked first: {out!r}"
