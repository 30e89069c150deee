"""The bytes the quiz writes to a terminal, read raw from a pseudo-terminal
whose output processing is off: how the screen is cleared for each TERM, and
how the texts are encoded for each locale, Korean locales included; how
it asks the terminal how wide a box character is drawn; how the lines
break and the banner fits on a narrow terminal."""

import glob
import os
import select
import signal
import subprocess
import termios
import time
import unicodedata
from typing import NamedTuple, Optional, Union

import pytest

from harness import (ANSWER_PROMPT, ANSWERS, CLOSING_WORD, COMPLETE, COMPLETED, COUNT,
                     EXIT_UNSHOWN, OUT_OF_RANGE, START_PROMPT, answer_file, answer_lines,
                     answers, assert_completed, assert_paused, assert_took, exit_status, filled,
                     held, intro, load, piped_output, question, scratch, typed, wait_until,
                     watch_sleeping)
from pty_terminal import (compile_entry, korean_env, quiet_pty, read_rest, read_until,
                          run_as_terminal, run_on_pty, start_on_terminal, terminfo_bytes,
                          terminfo_clear, width_question)

# Home, erase the screen, erase the scrollback: for a terminal not described.
ANSI_CLEAR = b"\033[H\033[2J\033[3J"

# A terminal whose clear asks for two seconds of padding: at the speed of a
# pseudo-terminal that is some 7680 bytes, more than the program keeps.
SLOW_CLEAR = "slowclear|a terminal that clears slowly,\n\tclear=\\E[H\\E[2J$<2000>, lines#24, cols#80,\n"
CLEAR_ROOM = 1024

# How long the program waits for the terminal's answer (console/posix/probe.h),
# and the bound on the start prompt where it must not wait, from when the
# program was running (its start's own slowness is not its fault): the
# fault it is for is a start that waits the whole wait all the same, whose
# prompt can come no sooner than PROBE_WAIT after that, so the bound keeps
# all of the wait but a little for a busy machine. The same room past the
# wait is for a wait that goes on past its time.
PROBE_WAIT = 1.7
PROMPT_BOUND = PROBE_WAIT - 0.2
# Ctrl+S and Ctrl+Q: output stopped and started again.
XOFF, XON = b"\x13", b"\x11"
# The answer a slow link brings after the wait: where the cursor was,
# then where the box character left it.
LATE_ANSWER = b"\033[12;1R\033[12;2R"

XTERM = "xterm-256color"


@pytest.fixture(scope="module")
def entries():
    """A terminfo directory with slowclear compiled in it."""
    with scratch() as d:
        compile_entry(SLOW_CLEAR, d)
        yield d


@pytest.fixture(scope="module")
def xterm_clear():
    """What clear(1) writes for xterm."""
    return terminfo_clear(XTERM)


def on_screen(text, shown, narrow):
    """Text as the terminal receives it: converted to UTF-8, or else as
    held; narrow: with fillers after the box characters."""
    text = filled(text) if narrow else text
    return text.replace("\n", "\r\n").encode("utf-8") if shown else held(text)


def expected(clear, shown, narrow=None, columns=None, questions=COUNT, refused=False,
             declined=False):
    """A run: the opening screen, then each question after a clear; a
    confirmed start clears twice in a row. Complete unless it showed fewer
    questions, the last refused, or was declined. Shown: converted to UTF-8,
    or else as held; narrow: with fillers after the box characters, as a
    converted text has unless the terminal says it draws them wide."""
    narrow = shown if narrow is None else narrow

    def encode(text):
        return on_screen(text, shown, narrow)
    if declined:
        return encode(intro(columns) + CLOSING_WORD + "\n")
    return (encode(intro(columns)) + clear
            + b"".join(clear + encode(question(n, columns)) for n in range(questions))
            + (encode(OUT_OF_RANGE + "\n") if refused else b""))


def assert_ended(status, d, want_status, exam_txt):
    """A run ended with want_status and left Exam.txt (None: none)."""
    assert status == want_status
    assert answer_file(d) == exam_txt


def assert_wrote(out, want):
    assert out == want, f"wrote\n  got  {out!r}\n  want {want!r}"


# TERM (None: unset), locale, the clear expected (a terminfo entry's, or
# the bytes), texts converted to UTF-8?
CLEARS = {
    "xterm-256color_C.UTF-8": (XTERM, "C.UTF-8", XTERM, True),
    # Its clear asks for padding, which must not show as text; no E3.
    "vt100_C.UTF-8": ("vt100", "C.UTF-8", "vt100", True),
    "dumb_C.UTF-8": ("dumb", "C.UTF-8", b"", True),
    "unset_C.UTF-8": (None, "C.UTF-8", ANSI_CLEAR, True),
    "no-such-terminal_C.UTF-8": ("no-such-terminal", "C.UTF-8", ANSI_CLEAR, True),
    "xterm-256color_ko_KR.UTF-8": (XTERM, "ko_KR.UTF-8", XTERM, True),
    "xterm-256color_ko_KR.EUC-KR": (XTERM, "ko_KR.EUC-KR", XTERM, False),
    "xterm-256color_ko_KR.CP949": (XTERM, "ko_KR.CP949", XTERM, False),
    # A clear longer than the program keeps is cut, not overrun.
    "slowclear_C.UTF-8": ("slowclear", "C.UTF-8", "slowclear", True),
}


@pytest.mark.parametrize("term, locale, clear, shown", CLEARS.values(), ids=CLEARS.keys())
def test_clear_and_encoding(exe, scratch_dir, locales, entries, term, locale, clear, shown):
    env = dict(korean_env(locale, locales), TERMINFO=entries)
    if term:
        env["TERM"] = term
    if isinstance(clear, str):
        clear = terminfo_clear(clear, dict(os.environ, TERMINFO=entries))
        if term == "slowclear":
            assert len(clear) > CLEAR_ROOM, f"slowclear clears in {len(clear)} bytes"
            clear = clear[:CLEAR_ROOM]
    out, status = run_on_pty([exe], scratch_dir, env, COMPLETE)
    assert_wrote(out, expected(clear, shown))
    if term == "dumb":
        assert b"\033" not in out, "an escape byte reached a dumb terminal"
    assert_completed(status, scratch_dir)


# ㅛ typed on a terminal, in the terminal's set and in the other form, and
# typed while the program awaits the box character's width (a terminal
# that never answers): locale, the bytes typed, TERM.
HANGUL_Y = {
    "ko_KR.CP949": ("ko_KR.CP949", "ㅛ".encode("cp949"), None),
    "ko_KR.EUC-KR": ("ko_KR.EUC-KR", "ㅛ".encode("cp949"), None),
    "ko_KR.UTF-8": ("ko_KR.UTF-8", "ㅛ".encode(), None),
    "ko_KR.UTF-8_typed_in_cp949": ("ko_KR.UTF-8", "ㅛ".encode("cp949"), None),
    "ko_KR.CP949_typed_in_utf_8": ("ko_KR.CP949", "ㅛ".encode(), None),
    "ko_KR.UTF-8_typed_while_asked": ("ko_KR.UTF-8", "ㅛ".encode(), XTERM),
    "ko_KR.CP949_typed_while_asked": ("ko_KR.CP949", "ㅛ".encode("cp949"), XTERM),
}


@pytest.mark.parametrize("locale, key, term", HANGUL_Y.values(), ids=HANGUL_Y.keys())
def test_hangul_y_typed_starts_as_y(exe, locales, locale, key, term):
    """The same bytes on the terminal, Exam.txt and status as the run typed
    with y, the rest of the line the first answer."""
    env = korean_env(locale, locales)
    if term:
        env["TERM"] = term
    given = answers(3)
    seen = {}
    for first in (b"y", key):
        def play(master, attrs, p):
            os.write(master, first + typed(*given))
            return read_rest(master, p)
        # Its controlling terminal, so that the question is asked where
        # TERM allows it.
        with scratch() as d:
            out, status = run_as_terminal([exe], d, env, play)
            seen[first] = (out, status, answer_file(d))
    assert seen[b"y"][1:] == (0, answer_lines(*given))
    if term:
        ask, _ = width_question(term, locale.endswith("UTF-8"))
        assert seen[b"y"][0].startswith(ask), "the width not asked"
    assert seen[key] == seen[b"y"]


# Terminals whose character set has no Hangul: KOI8-R has the box
# characters, ISO-8859-1 has neither.
WITHOUT_HANGUL = {"ru_RU.KOI8-R": "koi8_r", "en_US.ISO-8859-1": "latin_1"}


@pytest.mark.parametrize("locale", WITHOUT_HANGUL)
def test_a_set_without_hangul(exe, scratch_dir, locales, xterm_clear, locale):
    """A character the terminal's set lacks is a question mark for each
    column it takes, so that the box still closes, each box character with
    its filler; nothing is asked, since no box character there is ever
    drawn two columns wide."""
    charset = WITHOUT_HANGUL[locale]

    def received(text):
        out = b""
        for c in filled(text).replace("\n", "\r\n"):
            try:
                out += c.encode(charset)
            except UnicodeEncodeError:
                out += b"?" * (2 if unicodedata.east_asian_width(c) in "WF" else 1)
        return out
    def play(master, attrs, p):
        os.write(master, COMPLETE)
        return read_rest(master, p)
    # Its controlling terminal, so that only the set keeps the question away.
    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play)
    want = (received(intro()) + xterm_clear
            + b"".join(xterm_clear + received(question(n)) for n in range(COUNT)))
    assert_wrote(out, want)
    rows = out.split(b"\r\n")[:9]
    assert {len(r.rstrip(b" ").decode(charset)) for r in rows} == {77}, "the box not closed"
    assert_completed(status, scratch_dir)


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


@pytest.mark.parametrize("locale", ["C.UTF-8", "ko_KR.EUC-KR"])
@pytest.mark.parametrize("columns", [80, 77, 71, 60, 43, 40, 14, 120, 0])
def test_width(exe, scratch_dir, locales, xterm_clear, columns, locale):
    """A terminal narrower than a question line breaks it at a blank, rows
    that fill it exactly included, and the banner fits those narrower than
    it; one of 120, or of no size, is written the lines whole. In UTF-8
    and as held."""
    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_on_pty([exe], scratch_dir, env, COMPLETE, columns=columns)
    assert_wrote(out, expected(xterm_clear, locale == "C.UTF-8", columns=columns))
    assert_completed(status, scratch_dir)


def test_output_to_a_file_input_from_a_40_column_terminal(exe, scratch_dir, locales, spawn):
    """exam > out.txt typed in a 40-column terminal: the width is that of
    standard output, which has none, so the file gets every line whole,
    as a pipe does, and nothing of the terminal."""
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    out, status = typed_output_to_a_file(exe, scratch_dir, env, spawn, 40, COMPLETE)
    assert_wrote(out, piped_output(COUNT))
    assert_completed(status, scratch_dir)


def typed_output_to_a_file(exe, d, env, spawn, columns, keys):
    """exam > out.txt in d, typed at a terminal of columns: what out.txt
    holds, and the exit status."""
    master, slave, _ = quiet_pty(columns)
    try:
        with open(os.path.join(d, "out.txt"), "wb") as out:
            p = spawn([exe], stdin=slave, stdout=out, stderr=slave, cwd=d, env=env,
                      start_new_session=True)
        os.write(master, keys)
        status = exit_status(p)
    finally:
        os.close(slave)
        os.close(master)
    with open(os.path.join(d, "out.txt"), "rb") as f:
        return f.read(), status


@pytest.mark.parametrize("input_from", ["a_pipe_output_to_a_terminal",
                                        "a_terminal_output_to_a_file"])
def test_ctrl_z_byte_as_the_input_is(exe, scratch_dir, locales, spawn, input_from):
    """A Ctrl+Z byte acts as the input's kind says, whatever the output
    is: from a pipe it ends all input, though the screen is a terminal;
    typed at a terminal (Ctrl+V Ctrl+Z) it drops the rest of its line
    only, though the output goes to a file."""
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    keys = b"y\n1 \x1a9\n" + typed(*ANSWERS[1:])
    if input_from == "a_pipe_output_to_a_terminal":
        # The rest in a write of its own, once question 2 is shown, as it
        # would come typed.
        def play(master, attrs, p):
            p.stdin.write(keys[:7])
            p.stdin.flush()
            # All that came, however slowly: a read short of the prompt
            # is kept too.
            out, prompt, end = b"", ANSWER_PROMPT.encode(), time.monotonic() + 10
            while out.count(prompt) < 2 and time.monotonic() < end:
                if select.select([master], [], [], 0.05)[0]:
                    out += os.read(master, 65536)
            try:
                p.stdin.write(keys[7:])
                p.stdin.close()
            except BrokenPipeError:  # ended, as it must, without waiting for it
                pass
            return out + read_rest(master, p)
        out, status = run_as_terminal([exe], scratch_dir, env, play, stdin=subprocess.PIPE)
        assert_wrote(out, expected(terminfo_clear(XTERM), True, questions=2, refused=True))
        assert_ended(status, scratch_dir, 1, b"1 \r\n")
        return
    out, status = typed_output_to_a_file(exe, scratch_dir, env, spawn, 80,
                                         keys.replace(b"\x1a", b"\x16\x1a"))
    assert_wrote(out, piped_output(COUNT))
    assert_completed(status, scratch_dir)


@pytest.mark.parametrize("drawn", [1, 2], ids=["box_characters_1_wide", "box_characters_2_wide"])
@pytest.mark.parametrize("locale", ["C.UTF-8", "ko_KR.EUC-KR"])
@pytest.mark.parametrize("columns", [80, 78, 77, 60, 50, 46, 45, 40])
def test_opening_screen(exe, scratch_dir, locales, columns, locale, drawn):
    """The opening screen on a terminal that tells how wide it draws a box
    character, at widths about the box's own: from 78 columns up the box
    as it is, below that a box as wide as whole box characters allow, and
    below the widest text and its edges the texts alone. One column wide
    in UTF-8 and EUC-KR (the fillers), two in both (as held in EUC-KR)."""
    probe, erase = width_question(XTERM, locale == "C.UTF-8")

    def play(master, attrs, p):
        assert read_until(master, probe) is not None, "never asked"
        os.write(master, b"\033[12;5R\033[12;%dR" % (5 + drawn))
        out = read_until(master, START_PROMPT.encode()) or b""
        p.send_signal(signal.SIGTERM)
        return probe + out

    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play, columns=columns)
    assert_wrote(out, probe + erase + on_screen(intro(columns), locale == "C.UTF-8", drawn == 1))
    assert_ended(status, scratch_dir, -signal.SIGTERM, None)


# Where the C library keeps its converters (gconv modules): Debian's and
# Fedora's places, and the other multiarch ones.
GCONV_DIRS = ("/usr/lib/*/gconv", "/usr/lib64/gconv", "/usr/lib/gconv", "/lib/*/gconv",
              "/lib64/gconv")


def without_converters(argv):
    """argv run where the C library finds none of its converters, as on a
    system without them (Fedora's glibc-gconv-extra not installed): each
    directory of them covered by an empty one, in a mount namespace of its
    own."""
    dirs = sorted({os.path.realpath(d) for pattern in GCONV_DIRS for d in glob.glob(pattern)
                   if os.path.isdir(d)})
    if not dirs:
        pytest.skip("no directory of the C library's converters found to hide")
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip(f"no namespace to hide the converters in: {probe.stderr.decode().strip()}")
    hide = 'for d in $DIRS; do mount -t tmpfs none "$d" || exit 99; done; exec "$@"'
    return ["unshare", "-rm", "env", "DIRS=" + " ".join(dirs), "sh", "-c", hide, "sh", *argv]


NO_CONVERTER = ("the C library has no converter from CP949 to this terminal's set: install its "
                "converters (glibc-gconv-extra on Fedora, RHEL and Rocky Linux)")
# A terminal's locale, and the set that the program then names; None where
# the set takes the texts as held, and the quiz goes on without converters.
SETS_WITHOUT_CONVERTERS = {
    "C.UTF-8": "UTF-8",
    "ru_RU.KOI8-R": "KOI8-R",
    "ko_KR.EUC-KR": None,
    "ko_KR.CP949": None,
}


@pytest.mark.native
@pytest.mark.parametrize("locale, named", SETS_WITHOUT_CONVERTERS.items(),
                         ids=SETS_WITHOUT_CONVERTERS.keys())
def test_a_terminal_without_the_converter_it_needs(exe, scratch_dir, locales, xterm_clear,
                                                   locale, named):
    """Texts that cannot be converted are not written as CP949 bytes that
    the terminal would show as nonsense: the program says so, naming what to
    install, and ends with status 69 before the banner, Exam.txt as it was.
    A Korean terminal is written the texts as held, as ever."""
    env = dict(korean_env(locale, locales), TERM=XTERM)
    old = b"1 \r\n"
    with open(os.path.join(scratch_dir, "Exam.txt"), "wb") as f:
        f.write(old)
    out, status = run_on_pty(without_converters([exe]), scratch_dir, env, COMPLETE)
    if named is None:
        assert_wrote(out, expected(xterm_clear, False))
        assert_completed(status, scratch_dir)
        return
    # On POSIX a message ends in LF alone, as the terminal driver expects.
    assert_wrote(out, f"exam: {named}: {NO_CONVERTER}\n".encode())
    assert_ended(status, scratch_dir, EXIT_UNSHOWN, old)
