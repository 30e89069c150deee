"""What the modules of a terminal's raw bytes share: the terminal they
emulate, how long the program waits for the width question's answer, and
the bytes a run is expected to write."""

from harness import CLOSING_WORD, COUNT, OUT_OF_RANGE, answer_file, filled, held, intro, question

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
