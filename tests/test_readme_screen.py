"""The README's picture of the screen, made from a real run: the program in a
UTF-8 terminal under tmux, at the start prompt with Y typed, then at the
first question. The test fails when the README shows anything else;
`python3 tests/test_readme_screen.py write EXECUTABLE README` puts the
run's picture into the README."""

import os
import sys

import pytest

from harness import ANSWER_PROMPT, START_PROMPT, command, scratch
from tmux_session import Session

BEGIN = "<!-- The screen below is made by tests/test_readme_screen.py from a run. -->"
END = "<!-- End of the screen. -->"


def capture(t):
    """The picture as Markdown, from the program started in session t."""
    t.wait_for_prompt()
    t.keys("y")
    t.wait_for("the y", lambda: t.row_of(START_PROMPT + "y") >= 0)
    start = [l.rstrip() for l in t.screen() if l.strip()]
    t.keys("Enter")
    t.wait_for("question 1", lambda: t.question_shown(0) and t.at_prompt(ANSWER_PROMPT))
    first = [l.rstrip() for l in t.screen() if l.strip()]
    return "\n".join([BEGIN, "```text", *start, "```", "",
                      "Then, on a cleared screen:", "", "```text", *first, "```", END])


def shown(readme):
    """The README's picture between its markers, and the text around it."""
    text = open(readme, encoding="utf-8").read()
    if BEGIN not in text or END not in text:
        return None, text, ""
    head, rest = text.split(BEGIN, 1)
    body, tail = rest.split(END, 1)
    return BEGIN + body + END, head, tail


@pytest.mark.native
def test_readme_shows_the_screen(exe, tmux, pytestconfig):
    readme = pytestconfig.getoption("--readme")
    picture = capture(tmux(command(exe)))
    block, _, _ = shown(readme)
    assert block == picture, (f"{readme} does not show what the program shows; "
                              f"python3 tests/test_readme_screen.py write EXECUTABLE {readme} "
                              f"puts it there:\n{picture}")


def write(exe, readme):
    block, head, tail = shown(readme)
    if block is None:
        sys.exit(f"{readme} has no {BEGIN!r} and {END!r} to write between")
    with scratch() as d, scratch() as side:
        t = Session(f"exam-readme-{os.getpid()}", d, os.path.join(side, "status"))
        t.start(command(os.path.abspath(exe)), "C.UTF-8", 100)
        try:
            picture = capture(t)
        finally:
            t.stop()
    with open(readme, "w", encoding="utf-8") as f:
        f.write(head + picture + tail)
    print(f"wrote the screen into {readme}")


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] != "write":
        sys.exit("usage: test_readme_screen.py write EXECUTABLE README")
    write(sys.argv[2], sys.argv[3])
