"""The release's files, and what a Windows guide must be."""

import os
import re
import subprocess
import unicodedata


def tracked(source):
    """The files of the release in source that are there: those git tracks
    in a checkout, or in an unpacked source tarball, which is none, those
    its MANIFEST names."""
    if os.path.exists(os.path.join(source, ".git")):
        out = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True,
                             check=True).stdout.decode().split("\0")
    else:
        with open(os.path.join(source, "MANIFEST"), encoding="utf-8") as f:
            out = f.read().split("\n")
    return [f for f in out if f and os.path.lexists(os.path.join(source, f))]


def copy_tracked(source, where):
    """Copies the release's files in source (tracked), as they stand, into
    where."""
    for f in tracked(source):
        os.makedirs(os.path.join(where, os.path.dirname(f)), exist_ok=True)
        subprocess.run(["cp", "-P", "--preserve=mode", os.path.join(source, f),
                        os.path.join(where, f)], check=True)


# The widest line of a Windows guide, in display columns.
GUIDE_COLUMNS = 72


def display_columns(text):
    """The columns text takes on a screen, a wide character (Hangul) two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def step_problems(lines):
    """What is wrong with the numbered steps among a guide's lines: each
    list counts from 1, one number a step, and a step's further lines stand
    under its text, not under its number."""
    errors, number, indent = [], 0, None
    for line in lines:
        step = re.match(r"( +)(\d+)\. +", line)
        if step and not (indent and line.startswith(indent)):
            if int(step[2]) not in (number + 1, 1):
                errors.append(f"step {step[2]} after step {number}: {line!r}")
            number, indent = int(step[2]), " " * step.end()
        elif not line.strip():
            indent = None
        elif indent and not (line.startswith(indent) and line[len(indent)] != " "):
            errors.append(f"not under the text of step {number}: {line!r}")
    return errors


def heading_problems(lines, title):
    """What is wrong with the headed paragraphs of a guide's section under
    title, before its last paragraph: each begins with a heading, "\u25a0 ",
    on a line of its own, its answer indented under it."""
    start = lines.index(title) + 2
    end = next((n for n in range(start, len(lines)) if re.fullmatch(r"=+", lines[n])),
               len(lines))
    paragraphs = "\n".join(lines[start:end]).strip("\n").split("\n\n")[:-1]
    errors = []
    for paragraph in paragraphs:
        head, *answer = paragraph.split("\n")
        if not head.startswith("\u25a0 ") or not answer or not all(
                line.startswith("  ") and line[2] != " " for line in answer):
            errors.append(f"not a heading over its indented answer: {paragraph[:60]!r}")
    return errors


def guide_problems(name, data, *said):
    """What is wrong with the bytes of a Windows guide: UTF-8 with its mark,
    which Notepad takes for UTF-8 whatever the code page, CR LF line ends,
    lines no wider than GUIDE_COLUMNS on a screen, and each of said in its
    text."""
    errors = []
    if not data.startswith(b"\xef\xbb\xbf"):
        errors.append(f"{name} does not start with UTF-8's mark")
    if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
        errors.append(f"{name} does not end its lines with CR LF")
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        return errors + [f"{name} is not UTF-8: {e}"]
    wide = [line for line in text.split("\r\n") if display_columns(line) > GUIDE_COLUMNS]
    if wide:
        errors.append(f"{name} has lines wider than {GUIDE_COLUMNS} columns: {wide[:2]}")
    errors += [f"{name}: {e}" for e in step_problems(text.split("\r\n"))]
    text = " ".join(text.split())
    return errors + [f"{name} does not say {s!r}" for s in said if s not in text]
