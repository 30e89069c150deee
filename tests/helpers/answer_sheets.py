"""The answer files and the key that the marking's modules share, and how
the table and the CSV of their marks must read."""

import csv
import io
import os
import re
from typing import NamedTuple

from release import display_columns


# Three questions, answered B, D and A; the second's choices written "A." as
# Moodle also takes them.
KEY = """다음 중, 반복문이 아닌 문법은 무엇인가.
A) while문
B) switch문
C) do ~ while문
D) for문
ANSWER: B

배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가.
A. a
B. *a
C. &a
D. &a[0]
ANSWER: D

다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가.
A) strncpy
B) strlen
C) strcpy
D) strcat
ANSWER: A
"""
QUESTIONS = 3
# The line of each question in KEY.
KEY_LINES = (1, 8, 15)


class Sheet(NamedTuple):
    name: str
    content: bytes
    marks: str  # O right, X wrong, - unanswered


# In the order given on the command line, which is the rows' order.
SHEETS = [
    Sheet("2026-007.txt", b"2 \r\n4 \r\n1 \r\n", "OOO"),  # all right
    Sheet("2026-003.txt", b"1 \r\n1 \r\n2 \r\n", "XXX"),  # all wrong
    Sheet("2026-011.txt", b"2 \r\n", "O--"),  # refused at question 2
    Sheet("2026-001.txt", b"", "---"),  # refused at question 1
    Sheet("lf_only.txt", b"2 \n3 \n1 \n", "OXO"),
    Sheet("no_last_line_end.txt", b"3 \r\n4 \r\n1 ", "XOO"),
    Sheet("김 민수 2번.txt", b"2 \r\n4 \r\n3 \r\n", "OOX"),  # Hangul and blanks
    Sheet("park, j.txt", b"2 \n", "O--"),  # a comma, for the CSV
    # As an editor saves them: the blank trimmed, Notepad's UTF-8 mark and
    # empty lines at the end.
    Sheet("digit_alone.txt", b"2\n4\n1\n", "OOO"),
    Sheet("notepad.txt", b"\xef\xbb\xbf2 \r\n1 \r\n\r\n\r\n", "OX-"),
]
# A double quote, for the CSV; no Windows name holds one.
QUOTED = Sheet('say "hi".txt', b"1 \r\n", "X--")


KEY_ANSWERS = (2, 4, 1)
CHOICES = 4


def chosen(sheet):
    """The choices of a sheet, question by question, 0 where it ended."""
    text = sheet.content.removeprefix(b"\xef\xbb\xbf").decode()
    picks = [int(line.strip()) for line in text.splitlines() if line.strip()]
    return picks + [0] * (QUESTIONS - len(picks))


def rights(sheets):
    return [sum(s.marks[q] == "O" for s in sheets) for q in range(QUESTIONS)]


def score(sheet):
    return sheet.marks.count("O")


def summary(sheets):
    """The rows after the examinees', label and a cell a question: the
    files marked and how many got each right, the right choice, how many
    chose each choice, and how many none."""
    rows = [[f"{len(sheets)} file" + ("" if len(sheets) == 1 else "s"), *rights(sheets)],
            ["answer", *KEY_ANSWERS]]
    for c in list(range(1, CHOICES + 1)) + [0]:
        rows.append([f"chose {c}" if c else "no answer",
                     *[sum(chosen(s)[q] == c for s in sheets) for q in range(QUESTIONS)]])
    return [[str(cell) for cell in row] for row in rows]


def make_files(d, sheets=SHEETS, key=KEY):
    with open(os.path.join(d, "key.txt"), "w", encoding="utf-8") as f:
        f.write(key)
    for s in sheets:
        with open(os.path.join(d, s.name), "wb") as f:
            f.write(s.content)


def names(sheets):
    return [s.name for s in sheets]


def snapshot(d):
    """Every file under d and its bytes."""
    seen = {}
    for root, dirs, files in os.walk(d):
        for name in dirs + files:
            path = os.path.join(root, name)
            seen[path] = None if os.path.isdir(path) else open(path, "rb").read()
    return seen


def cells(line):
    """The non-blank runs of a line, each with the display column where it
    starts and where it ends."""
    return [(m.group(), display_columns(line[:m.start()]), display_columns(line[:m.end()]))
            for m in re.finditer(r"\S+", line)]


def assert_table(text, sheets):
    """The plain table of sheets: a header, a row a file given, in their
    order, the left-out files' (name, reason) among them where they were
    given; an empty line, then the summary's rows. The score and question
    columns at the same columns on every line."""
    lines = text.split("\n")
    assert lines[-1] == "", "the last line has no line end"
    gap = lines.index("")
    header, *rows = lines[:gap]
    tail = lines[gap + 1:-1]
    assert header.split() == ["file", "right"] + [str(q + 1) for q in range(QUESTIONS)]
    given = [s for s in sheets if isinstance(s, Sheet)]
    assert len(rows) == len(sheets), text
    for s, row in zip(sheets, rows):
        if isinstance(s, Sheet):
            assert row.startswith(s.name + "  "), row
            assert row[len(s.name):].split() == [f"{score(s)}/{QUESTIONS}", *s.marks], row
        else:
            name, why = s
            assert row.startswith(name + "  ") and row.endswith("  left out: " + why), row
    want = summary(given)
    assert [line.split()[-QUESTIONS:] for line in tail] == [r[1:] for r in want], text
    assert [line[:len(r[0])] for line, r in zip(tail, want)] == [r[0] for r in want], text
    # The questions' cells end at the same column on every line, the
    # scores start where "right" does.
    marked = [row for s, row in zip(sheets, rows) if isinstance(s, Sheet)]
    ends = {tuple(end for _, _, end in cells(line)[-QUESTIONS:])
            for line in [header] + marked + tail}
    assert len(ends) == 1, f"question columns that do not line up:\n{text}"
    right_at = cells(header)[1][1]
    for row in marked:
        assert cells(row)[-QUESTIONS - 1][1] == right_at, f"a score out of its column:\n{text}"
    for s, row in zip(sheets, rows):
        if not isinstance(s, Sheet):
            assert row.index("left out: ") == right_at, f"a reason out of its column:\n{text}"


def parse_csv(data):
    assert data.startswith(b"\xef\xbb\xbf"), "no byte order mark"
    assert data.count(b"\n") == data.count(b"\r\n"), "a line end that is not CR LF"
    return list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline="")))


HEADER = ["file", "right", "of"] + [str(q + 1) for q in range(QUESTIONS)] + ["left out"]


def csv_rows(sheets):
    """The CSV's rows for sheets, a left-out file (name, reason) among them,
    and its summary after an empty row."""
    rows = [HEADER]
    for s in sheets:
        if isinstance(s, Sheet):
            rows.append([s.name, str(score(s)), str(QUESTIONS), *s.marks, ""])
        else:
            rows.append([s[0], "", "", *[""] * QUESTIONS, s[1]])
    rows.append([])
    rows += [[r[0], "", "", *r[1:], ""] for r in summary([s for s in sheets
                                                           if isinstance(s, Sheet)])]
    return rows


# Files that are no answer files, each put among the good ones, with the
# line the message names and its reason (None: the system's).
NOT_AN_ANSWER = "an answer line is a digit 1 to 4, as the quiz writes it"
TOO_MANY_EMPTY = "more than 32 empty lines, the most an answer file may end in"
BAD = [
    (Sheet("five.txt", b"1 \r\n5 \r\n", ""), 2, NOT_AN_ANSWER),
    (Sheet("four_lines.txt", b"1 \r\n2 \r\n3 \r\n4 \r\n", ""), 4,
     "more answers than the key has questions"),
    (Sheet("blank_line.txt", b"1 \r\n\r\n2 \r\n", ""), 2, NOT_AN_ANSWER),
    (Sheet("leading_blank.txt", b" 1\r\n", ""), 1, NOT_AN_ANSWER),
    (Sheet("two_digits.txt", b"1 \r\n12\r\n", ""), 2, NOT_AN_ANSWER),
    (Sheet("cr_alone.txt", b"1 \r2 \r", ""), 1, NOT_AN_ANSWER),
    (Sheet("utf16.txt", "1 \r\n".encode("utf-16"), ""), 1, NOT_AN_ANSWER),
    (Sheet("huge.txt", b"1 \r\n" * 100000, ""), 4, "more answers than the key has questions"),
    # The 33rd empty line, where it stands, whether answers follow or not.
    (Sheet("empty_lines_first.txt", b"\r\n" * 60 + b"2 \r\n", ""), 33, TOO_MANY_EMPTY),
    (Sheet("empty_lines_last.txt", b"2 \r\n" + b"\r\n" * 33, ""), 34, TOO_MANY_EMPTY),
    (Sheet("few_empty_lines_first.txt", b"\r\n" * 3 + b"2 \r\n", ""), 1, NOT_AN_ANSWER),
]
