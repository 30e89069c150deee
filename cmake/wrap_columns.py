"""Wraps a plain-text guide at 72 display columns, a wide character (Hangul)
counting two, as a terminal or Notepad shows it: python3 wrap_columns.py
FILE, in place. Paragraphs and numbered items are filled again at blanks;
a title, its underline and a line indented as a command stay as they are.
A line beginning "■ " is a heading on a line of its own, the rest of its
paragraph filled below it, indented."""

import re
import sys
import unicodedata

WIDTH = 72


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def fill(words, first, rest):
    lines, line = [], first
    for word in words:
        if line.strip() and columns(line + " " + word) > WIDTH:
            lines.append(line)
            line = rest + word
        else:
            line = (line + " " if line != first else line) + word
    return lines + [line]


def wrapped(text):
    out, run, item = [], [], None

    def flush():
        nonlocal run, item
        if run:
            first, rest = item if item else ("", "")
            out.extend(fill(" ".join(run).split(), first, rest))
        run, item = [], None
    lines = text.split("\n")
    for i, line in enumerate(lines):
        bullet = re.match(r"^(  \d+\. )(.*)", line)
        heading = line.startswith("\u25a0 ")
        title = i + 1 < len(lines) and re.fullmatch(r"=+", lines[i + 1])
        if not line.strip() or title or re.fullmatch(r"=+", line) or (
                line.startswith("  ") and not bullet and item is None):
            flush()
            out.append(line)
        elif heading:
            flush()
            out.append(line)
            item = ("  ", "  ")
        elif bullet:
            flush()
            item = (bullet[1], " " * len(bullet[1]))
            run = [bullet[2]]
        else:
            run.append(line.strip())
    flush()
    return "\n".join(out)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(wrapped(text))


if __name__ == "__main__":
    main()
