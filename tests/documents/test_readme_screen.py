"""The README's pictures of the screen, made from real runs: the program in
a UTF-8 terminal under tmux, at the start prompt with Y typed, then at the
first question; and on an 80-column terminal, the first question that it
breaks there. The test fails when the README shows anything else;
`python3 tests/documents/test_readme_screen.py write EXECUTABLE README` puts the
runs' pictures into the README."""

import os
import sys

import pytest

# Run as a script too, with no conftest to put the helpers on the path.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "helpers"))
from harness import ANSWER_PROMPT, ANSWERS, COUNT, START_PROMPT, command, question, scratch
from tmux_session import Session



def nonblank(t):
    return [l.rstrip() for l in t.screen() if l.strip()]


def opening(t):
    """The start prompt with Y typed, then the first question."""
    t.wait_for_prompt()
    t.keys("y")
    t.wait_for("the y", lambda: t.row_of(START_PROMPT + "y") >= 0)
    start = nonblank(t)
    t.keys("Enter")
    t.wait_for("question 1", lambda: t.question_shown(0) and t.at_prompt(ANSWER_PROMPT))
    return ["```text", *start, "```", "", "Then, on a cleared screen:", "", "```text",
            *nonblank(t), "```"]


def first_broken(t):
    """The first question that the terminal's width breaks."""
    broken = [n for n in range(COUNT) if question(n, t.columns).count("\n") > 2]
    assert broken, f"no question breaks at {t.columns} columns: the README's example needs one"
    t.start_quiz()
    for n in range(broken[0]):
        t.answer(str(ANSWERS[n]), n + 1)
    t.wait_for_prompt(ANSWER_PROMPT)
    return ["```text", *nonblank(t), "```"]


# Each picture's opening marker, the width of its terminal, and what it
# shows; and the marker that ends each.
PICTURES = [
    ("<!-- The screen below is made by tests/documents/test_readme_screen.py from a run. -->", 100,
     opening),
    ("<!-- The screen below is made by tests/documents/test_readme_screen.py from a run in 80 columns. -->",
     80, first_broken),
]
END = "<!-- End of the screen. -->"


def capture(sessions):
    """The pictures as Markdown, each with its markers, from the program
    started in sessions, one for each picture."""
    return ["\n".join([begin, *show(t), END])
            for (begin, _, show), t in zip(PICTURES, sessions)]


def shown(readme):
    """The README's pictures between their markers (None where one is
    missing), and the texts around them."""
    text = open(readme, encoding="utf-8").read()
    blocks, around = [], []
    for begin, _, _ in PICTURES:
        if begin not in text or END not in text.split(begin, 1)[1]:
            return None, [text]
        head, rest = text.split(begin, 1)
        body, text = rest.split(END, 1)
        blocks.append(begin + body + END)
        around.append(head)
    return blocks, around + [text]


@pytest.mark.native
def test_readme_shows_the_screen(exe, tmux, pytestconfig):
    readme = pytestconfig.getoption("--readme")
    pictures = capture([tmux(command(exe), width=width) for _, width, _ in PICTURES])
    blocks, _ = shown(readme)
    assert blocks == pictures, (f"{readme} does not show what the program shows; "
                                f"python3 tests/documents/test_readme_screen.py write EXECUTABLE {readme} "
                                f"puts it there:\n" + "\n\n".join(pictures))


def write(exe, readme):
    blocks, around = shown(readme)
    if blocks is None:
        sys.exit(f"{readme} lacks a picture's markers: {[p[0] for p in PICTURES]}, {END!r}")
    sessions, dirs = [], []
    try:
        for i, (_, width, _) in enumerate(PICTURES):
            d, side = scratch(), scratch()
            dirs += [d, side]
            t = Session(f"exam-readme-{os.getpid()}-{i}", d.name, os.path.join(side.name, "status"))
            t.start(command(os.path.abspath(exe)), "C.UTF-8", width)
            sessions.append(t)
        pictures = capture(sessions)
    finally:
        for t in sessions:
            t.stop()
        for d in dirs:
            d.cleanup()
    text = around[0] + "".join(p + rest for p, rest in zip(pictures, around[1:]))
    with open(readme, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote the screens into {readme}")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] != "write":
        sys.exit("usage: test_readme_screen.py write EXECUTABLE README")
    write(sys.argv[2], sys.argv[3])
