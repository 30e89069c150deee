"""The width question's bytes, read raw from a pseudo-terminal whose output
processing is off: a terminal that tells how wide it draws a box
character, answered, not answered, answered late or wrongly, typed over
meanwhile; not asked where it cannot be; a signal or a hang-up while the
answer is awaited."""

import os
import select
import signal
import termios
import time
from typing import NamedTuple, Optional, Union

import pytest

from harness import (ANSWERS, CLOSING_WORD, COMPLETE, COMPLETED, COUNT, START_PROMPT,
                     assert_completed, assert_paused, assert_took, intro, load, question, typed,
                     wait_until, watch_sleeping)
from pty_terminal import (korean_env, quiet_pty, read_rest, read_until, run_as_terminal,
                          start_on_terminal, terminfo_bytes, terminfo_clear, width_question)
from terminal_bytes import (LATE_ANSWER, PROBE_WAIT, PROMPT_BOUND, XOFF, XON, XTERM,
                            assert_ended, assert_wrote, expected, on_screen)


@pytest.fixture(scope="module")
def xterm_clear():
    """What clear(1) writes for xterm."""
    return terminfo_clear(XTERM)


class Asked(NamedTuple):
    locale: str
    ahead: bytes  # what the terminal types before it answers
    # The columns the box character took; None: no answer; "late": answered
    # after the wait; bytes: that answer.
    answer: Union[int, None, str, bytes]
    typed: bytes  # what it types at the start prompt
    shown: bool  # texts converted to UTF-8?
    narrow: bool  # with fillers?
    status: int = 0
    exam_txt: Optional[bytes] = COMPLETED
    how: dict = {}  # what expected() is told of how it ended


BOX_WIDTH = {
    "narrow_UTF-8": Asked("C.UTF-8", b"", 1, COMPLETE, True, True),
    "wide_UTF-8": Asked("ko_KR.UTF-8", b"", 2, COMPLETE, True, False),
    "narrow_EUC-KR": Asked("ko_KR.EUC-KR", b"", 1, COMPLETE, False, True),
    "wide_EUC-KR": Asked("ko_KR.EUC-KR", b"", 2, COMPLETE, False, False),
    "never_answers_UTF-8": Asked("C.UTF-8", b"", None, COMPLETE, True, True),
    "never_answers_CP949": Asked("ko_KR.CP949", b"", None, COMPLETE, False, False),
    # What is typed meanwhile reaches the quiz as the terminal hands it
    # over: each line in its own read, a line not yet ended with its rest.
    "lines_typed_ahead": Asked("ko_KR.UTF-8", b"y\n1\n", 2, typed(*ANSWERS[1:]), True, False),
    "a_line_typed_ahead_ended_later": Asked("C.UTF-8", b"y", 1, b"\n" + typed(*ANSWERS), True,
                                            True),
    # Each end of input where it was typed, as many as were typed: the
    # first ends the number 3, the second refuses question 2.
    "ends_of_input_typed_ahead": Asked("C.UTF-8", b"Y\n3\x04\x04\x04", None, b"", True, True,
                                       1, b"3 \r\n", {"questions": 2, "refused": True}),
    # Ctrl+V Ctrl+Z drops the rest of its own line only.
    "a_ctrl_z_line_typed_ahead": Asked("C.UTF-8", b"y\n1 \x16\x1a9\n2\n", None,
                                       typed(*ANSWERS[2:]), True, True),
    # After the wait the answers are out of the input, not the reply,
    # also when they come between the reply and its line end.
    "answers_too_late": Asked("C.UTF-8", b"", "late", COMPLETE, True, True),
    "answers_too_late_in_the_reply": Asked("C.UTF-8", b"y", "late", b"\n" + typed(*ANSWERS),
                                           True, True),
    # A report without its row, or its column, is no answer: the wait goes
    # on, and the bytes are the terminal's, dropped, not keys before the Y.
    "an_answer_without_its_row": Asked("C.UTF-8", b"", b"\033[;1R\033[;2R", COMPLETE, True,
                                       True),
    "an_answer_without_its_column": Asked("C.UTF-8", b"", b"\033[12;R\033[12;R", COMPLETE,
                                          True, True),
}


@pytest.mark.parametrize("case", BOX_WIDTH.values(), ids=BOX_WIDTH.keys())
def test_box_width(exe, scratch_dir, locales, xterm_clear, case):
    """A terminal that tells how wide it draws a box character, asked where
    its cursor stands before and after the box character: narrow, wide,
    never, too late, wrongly, and while the examinee types. Its modes come
    back as they were, and only what the question wrote is erased."""
    probe, erase = width_question(XTERM, case.shown)

    def play(master, attrs, p):
        got = read_until(master, probe)
        asked = time.monotonic()
        assert got == probe, "asked"
        # Output stopped, as by Ctrl+S: the program's next write waits, so
        # that its modes are seen as they are when it writes the banner.
        os.write(master, XOFF + case.ahead)
        if isinstance(case.answer, int):
            # Where it was, then where the box character left it.
            os.write(master, b"\033[12;5R\033[12;%dR" % (5 + case.answer))
        elif isinstance(case.answer, bytes):
            os.write(master, case.answer)
        # From the banner on the terminal is its own, whatever came.
        assert wait_until(lambda: termios.tcgetattr(master) == attrs, 2 * PROBE_WAIT, 0.01), \
            "terminal modes not restored before the banner"
        given_back = time.monotonic()
        os.write(master, XON)
        head = read_until(master, START_PROMPT.encode())
        assert head is not None, "no start prompt"
        # The wait is measured from before the start, so that no slowness
        # of this side shortens it; its end from the question, so that no
        # slowness of the start lengthens it; the answer's effect from when
        # the program was running, short of the whole wait that it must cut.
        if not isinstance(case.answer, int):
            assert given_back - p.started >= PROBE_WAIT, \
                f"gave up waiting after {given_back - p.started:.2f} s, before its time; {load()}"
            assert_took(given_back - asked, PROBE_WAIT + PROMPT_BOUND, "the wait",
                        "a wait that goes on past its time")
        else:
            assert_took(given_back - p.running, PROMPT_BOUND, "the start to the prompt",
                        "a wait that goes on after the answer came")
        if case.answer == "late":
            os.write(master, LATE_ANSWER)
        # The reply is taken when its line ends, not before: nothing
        # follows the prompt until then.
        if case.ahead and not case.ahead.endswith((b"\n", b"\x04")):
            assert head.endswith(START_PROMPT.encode()) and \
                not select.select([master], [], [], 0.3)[0], \
                "went on before the line typed ahead was ended"
        os.write(master, case.typed)
        out = got + head + read_rest(master, p)
        assert termios.tcgetattr(master) == attrs, "terminal modes not restored at the end"
        return out

    env = dict(korean_env(case.locale, locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play)
    assert_wrote(out, probe + erase + expected(xterm_clear, case.shown, case.narrow, **case.how))
    assert_ended(status, scratch_dir, case.status, case.exam_txt)


# A terminal behind a slow link, echoing the typing as terminals do: it
# answers the width question late, within the wait or after it. The answer
# within the wait never shows: the banner waits for it. Keys typed during
# the wait show nowhere, since the terminal did not echo them then, and act
# as typed; from the prompt on the terminal echoes every key. An answer
# after the wait shows as the terminal echoes it, where the cursor stands,
# and is taken out of the input. Each case: seconds from the question to
# the answer (None: never), the keys typed before it and after it, each
# after the screen has shown what the keys before called for. An answer in
# time comes half a second before the wait's end, room for a busy machine.
LATE = {
    "decline_answered_after_0.7_s": (0.7, [], [b"n\n"]),
    "decline_answered_after_1.2_s": (1.2, [], [b"n\n"]),
    "start_answered_after_0.7_s": (0.7, [], [b"y\n", *(typed(a) for a in ANSWERS)]),
    "start_answered_after_1.2_s": (1.2, [], [b"y\n", *(typed(a) for a in ANSWERS)]),
    "reply_typed_before_the_answer_0.7_s": (0.7, [b"n"], [b"\n"]),
    "answers_typed_before_the_answer_1.2_s": (1.2, [b"y\n", b"1"],
                                              [b"\n", *(typed(a) for a in ANSWERS[1:])]),
    "never_answered_a_line_begun_in_the_wait": (None, [b"y"],
                                                [b"\n", *(typed(a) for a in ANSWERS)]),
    "answered_after_the_wait": (PROBE_WAIT + 0.4, [], [b"y\n", *(typed(a) for a in ANSWERS)]),
}
# What the terminal echoes of an answer that comes after the wait.
LATE_ANSWER_ECHOED = LATE_ANSWER.replace(b"\033", b"^[")


@pytest.mark.parametrize("delay, before, after", LATE.values(), ids=LATE.keys())
def test_a_late_answer_is_never_echoed(exe, scratch_dir, locales, xterm_clear, delay, before,
                                       after):
    probe, erase = width_question(XTERM, True)

    def screen(text):
        return on_screen(text, True, True)
    # What the terminal must have received before each action: the
    # program's output and the echo of the keys; None is the answer.
    reply = (before + after)[0]
    opening = probe + erase + screen(intro())
    script = [(probe, keys) for keys in before]
    lines, shown = 0, opening

    def reacted(keys):
        nonlocal lines, shown
        for _ in range(keys.count(b"\n")):
            lines += 1
            if lines == 1 and reply.startswith(b"n"):
                shown += screen(CLOSING_WORD + "\n")
            elif lines <= COUNT:
                shown += xterm_clear * (lines == 1) + xterm_clear + screen(question(lines - 1))
    reacted(b"".join(before))
    in_time = delay is not None and delay < PROBE_WAIT
    script.append((probe if in_time else shown, None))
    if delay is not None and not in_time:
        shown += LATE_ANSWER_ECHOED
    for keys in after:
        script.append((shown, keys))
        shown += keys
        reacted(keys)

    def play(master, attrs, p):
        out = read_until(master, probe)
        asked = time.monotonic()
        for want, keys in script:
            end = time.monotonic() + 10
            while len(out) < len(want) and time.monotonic() < end:
                if select.select([master], [], [], 0.05)[0]:
                    out += os.read(master, 65536)
            assert out == want, f"before {keys!r}:\n  got  {out!r}\n  want {want!r}"
            if want == opening or (keys is None and not in_time):
                assert termios.tcgetattr(master) == attrs, "modes not restored at the prompt"
            if keys is None:
                if delay is not None:
                    # In time from when the program was running, so that
                    # it is in time however late this side saw the
                    # question; late from the question, however late the
                    # program asked.
                    since = p.running if in_time else asked
                    time.sleep(max(0.0, since + delay - time.monotonic()))
                    os.write(master, LATE_ANSWER)
            else:
                os.write(master, keys)
        return out + read_rest(master, p)

    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play, echo=True)
    assert_wrote(out, shown)
    if lines == 1:
        assert_ended(status, scratch_dir, 0, None)
    else:
        assert_completed(status, scratch_dir)


def test_keys_after_the_reply_stay_for_the_shell(exe, scratch_dir, locales):
    """A terminal that never answers: a decline ends after its pause, with
    no wait for the answer, and a line typed during the pause stays in the
    terminal's input for the shell."""
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    p, master, slave, _ = start_on_terminal([exe], scratch_dir, env)
    try:
        assert read_until(master, START_PROMPT.encode()) is not None, "no start prompt"
        asleep = watch_sleeping(p.pid)
        replied = time.monotonic()
        os.write(master, b"n\n")
        os.write(master, b"ls\n")
        assert read_until(master, CLOSING_WORD.encode()) is not None, "no closing word"
        shown = time.monotonic()
        status = p.wait(timeout=10)
        took, since = time.monotonic() - replied, time.monotonic() - shown
        os.set_blocking(slave, False)
        left = os.read(slave, 100) if select.select([slave], [], [], 0.5)[0] else b""
    finally:
        if p.poll() is None:
            p.kill()
        os.close(master)
        os.close(slave)
    assert status == 0
    assert_paused(took, since, asleep=asleep())
    assert left == b"ls\n", "the shell's line was taken"


# No question where the terminal cannot answer one: an entry without the
# request (vt52), a terminal that cannot even clear (dumb), input that is
# not the terminal, output to another terminal than the input, whose answer
# would go to that terminal's own reader, and a terminal whose lines are not
# assembled, as after stty -icanon. Today's bytes, at once, each on the
# program's controlling terminal.
NOT_ASKED = {
    "vt52": ("vt52", "terminal", ""),
    "dumb": ("dumb", "terminal", ""),
    "input_from_a_pipe": (XTERM, "pipe", ""),
    "output_to_another_terminal": (XTERM, "other_terminal", ""),
    "non_canonical_terminal": (XTERM, "terminal", "-icanon"),
}


@pytest.mark.parametrize("term, via, stty", NOT_ASKED.values(), ids=NOT_ASKED.keys())
def test_box_width_not_asked(exe, scratch_dir, locales, term, via, stty):
    other, other_slave, _ = quiet_pty()

    def play(master, attrs, p):
        shown = other if via == "other_terminal" else master
        out = read_until(shown, START_PROMPT.encode())
        assert out, "no start prompt"
        assert_took(time.monotonic() - p.running, PROMPT_BOUND, "the start to the prompt",
                    "a wait where nothing is asked")
        if via != "pipe":
            os.write(master, COMPLETE)
        return out + read_rest(shown, p)

    env = dict(korean_env("C.UTF-8", locales), TERM=term)
    stdin = COMPLETE if via == "pipe" else None
    argv = [exe]
    if stty:
        argv = ["sh", "-c", f'stty {stty} && exec "$0"', exe]
    elif via == "other_terminal":
        argv = ["sh", "-c", 'exec "$0" >"$1"', exe, os.ttyname(other_slave)]
    try:
        out, status = run_as_terminal(argv, scratch_dir, env, play, stdin=stdin)
    finally:
        os.close(other)
        os.close(other_slave)
    assert_wrote(out, expected(b"" if term == "dumb" else terminfo_clear(term), True))
    assert_completed(status, scratch_dir)


def test_box_width_sigterm_while_awaiting_the_answer(exe, scratch_dir, locales):
    """SIGTERM while the answer is awaited: the terminal's modes as before."""
    def play(master, attrs, p):
        assert read_until(master, terminfo_bytes(XTERM, "u7")) is not None, "never asked"
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=10)
        assert termios.tcgetattr(master) == attrs, "modes not restored"

    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    _, status = run_as_terminal([exe], scratch_dir, env, play)
    assert status == -signal.SIGTERM


@pytest.mark.parametrize("sighup, when", [("caught", "asked"), ("ignored", "asked"),
                                          ("ignored", "at_the_prompt")],
                         ids=["sighup_caught", "sighup_ignored_as_under_nohup",
                              "sighup_ignored_the_answer_still_owed_at_the_prompt"])
def test_box_width_hang_up_while_awaiting_the_answer(exe, scratch_dir, locales, sighup, when):
    """The terminal goes (a closed window, a dropped connection) while the
    answer is awaited, before the banner or while it is still owed at the
    prompt: the program ends by the hang-up, at once, or where the hang-up
    signal is ignored, as at the end of input before the start; the
    answers of an earlier examinee stay as they were."""
    old = b"1 \r\n1 \r\n1 \r\n"
    with open(os.path.join(scratch_dir, "Exam.txt"), "wb") as f:
        f.write(old)
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    argv = [exe] if sighup == "caught" else ["sh", "-c", 'trap "" HUP; exec "$0"', exe]
    p, master, slave, _ = start_on_terminal(argv, scratch_dir, env)
    try:
        asked = read_until(master, terminfo_bytes(XTERM, "u7"))
        if when == "at_the_prompt":
            asked = read_until(master, START_PROMPT.encode())
    finally:
        os.close(master)
        os.close(slave)
    try:
        status = p.wait(timeout=10)
    finally:
        if p.poll() is None:
            p.kill()
    assert asked is not None, "never asked"
    assert_ended(status, scratch_dir, -signal.SIGHUP if sighup == "caught" else 0, old)
