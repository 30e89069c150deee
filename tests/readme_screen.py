"""The README's picture of the screen, made from a real run: the program in a
UTF-8 terminal under tmux, at the start prompt with Y typed, then at the
first question. `check` fails when the README shows anything else; `write`
puts the run's picture into the README.
Usage: readme_screen.py check|write EXECUTABLE README"""

import os
import sys

import terminal as t
from harness import ANSWER_PROMPT, START_PROMPT, scratch

BEGIN = "<!-- The screen below is made by tests/readme_screen.py from a run. -->"
END = "<!-- End of the screen. -->"


def capture():
    """The picture as Markdown, or None when the run did not get there."""
    with scratch() as d, scratch() as side:
        t.SOCKET = f"exam-readme-{os.getpid()}"
        t.STATUS = os.path.join(side, "status")
        t.start(t.command(sys.argv[2]), d, t.STATUS, "C.UTF-8")
        try:
            if not t.wait_for("the start prompt", lambda: t.at_prompt(START_PROMPT)):
                return None
            t.keys("y")
            typed = START_PROMPT + "y"
            if not t.wait_for("the y", lambda: t.row_of(typed) >= 0):
                return None
            start = [l.rstrip() for l in t.screen() if l.strip()]
            t.keys("Enter")
            if not t.wait_for("question 1", lambda: t.question_shown(0)
                              and t.at_prompt(ANSWER_PROMPT)):
                return None
            first = [l.rstrip() for l in t.screen() if l.strip()]
        finally:
            t.tmux("kill-server")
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


def main():
    what, readme = sys.argv[1], sys.argv[3]
    picture = capture()
    if picture is None:
        print("0 passed, 1 failed")
        return 1
    block, head, tail = shown(readme)
    if what == "write":
        if block is None:
            print(f"FAIL {readme} has no {BEGIN!r} and {END!r} to write between")
            return 1
        with open(readme, "w", encoding="utf-8") as f:
            f.write(head + picture + tail)
        print(f"wrote the screen into {readme}")
        return 0
    if block != picture:
        print(f"FAIL {readme} does not show what the program shows; "
              f"tests/readme_screen.py write EXECUTABLE {readme} puts it there:")
        print(picture)
        print("0 passed, 1 failed")
        return 1
    print("ok   README's screen\n1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
