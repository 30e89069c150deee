"""exam --mark over a class's folder: the key among the files, a file named
twice, and how many chose each choice of each question, two to five."""

import os
import re

import pytest

from answer_sheets import (BAD, NOT_AN_ANSWER, SHEETS, Sheet, assert_table, csv_rows, make_files,
                           names, parse_csv, score)
from harness import EXIT_BAD_FILE, EXIT_LEFT_OUT, told_text


KEY_SKIPPED = "the key (--mark's file), not marked as an answer file"
AGAIN = "named again, marked once"


# Command lines as an instructor types them over a folder of answers: the
# rows (the files marked, in order), standard error's lines and the status.
@pytest.mark.parametrize("args, marked, said, status", [
    (["--mark", "key.txt", "key.txt", "2026-007.txt", "2026-003.txt"],
     ["2026-007.txt", "2026-003.txt"], [f"exam: key.txt: {KEY_SKIPPED}"], 0),
    (["--mark", "key.txt", "2026-007.txt", "./key.txt", "2026-003.txt"],
     ["2026-007.txt", "2026-003.txt"], [f"exam: ./key.txt: {KEY_SKIPPED}"], 0),
    (["--mark", "key.txt", "2026-007.txt", "2026-003.txt", "2026-007.txt"],
     ["2026-007.txt", "2026-003.txt"], [f"exam: 2026-007.txt: {AGAIN}"], 0),
    (["--mark", "key.txt", "2026-007.txt", "sub/../2026-007.txt", "2026-003.txt"],
     ["2026-007.txt", "2026-003.txt"], [f"exam: sub/../2026-007.txt: {AGAIN}"], 0),
    (["--mark", "key.txt", "key.txt", "five.txt", "2026-007.txt", "five.txt"],
     ["five.txt", "2026-007.txt"],
     [f"exam: key.txt: {KEY_SKIPPED}", f"exam: five.txt:2: {NOT_AN_ANSWER}",
      f"exam: five.txt: {AGAIN}", "exam: 1 of 2 answer files: left out, named above"],
     EXIT_LEFT_OUT),
    # The key forgotten: the first answer file read as the key, and said so.
    (["--mark", "2026-007.txt", "2026-003.txt"], None,
     [r"exam: 2026-007\.txt:\d+: read as the key \(--mark's file\): "], EXIT_BAD_FILE),
], ids=["key_first", "key_by_another_name", "twice", "twice_by_another_name",
        "key_twice_and_a_bad_one", "key_forgotten"])
def test_what_an_instructor_types(exe, mark, scratch_dir, args, marked, said, status):
    make_files(scratch_dir, SHEETS + [BAD[0][0]])
    os.mkdir(os.path.join(scratch_dir, "sub"))
    for form in [], ["--csv"]:
        r = mark(scratch_dir, *form, *args)
        lines = told_text(exe, r.stderr).split("\n")
        assert (r.returncode, lines[-1]) == (status, ""), r.stderr
        if marked is None:
            assert r.stdout == b"" and len(lines) == 2 and re.match(said[0], lines[0]), lines
            continue
        assert lines[:-1] == said
        sheets = {s.name: s for s in SHEETS}
        rows = [sheets[n] if n in sheets else (n, f"line 2: {NOT_AN_ANSWER}") for n in marked]
        if form:
            assert parse_csv(r.stdout) == csv_rows(rows)
        else:
            assert_table(told_text(exe, r.stdout), rows)


# A class of five whose counts are worked out by hand: question 1's right
# choice 2 drew three, choice 3 one, and one stopped before it; question
# 3's wrong choice 4 drew four, a distractor at fault.
CLASS = [
    Sheet("20260001.txt", b"2 \r\n4 \r\n4 \r\n", "OOX"),
    Sheet("20260002.txt", b"2 \r\n1 \r\n4 \r\n", "OXX"),
    Sheet("20260003.txt", b"3 \r\n4 \r\n1 \r\n", "XOO"),
    Sheet("20260004.txt", b"2 \r\n4 \r\n4 \r\n", "OOX"),
    Sheet("20260005.txt", b"", "---"),
]


def test_choice_counts(exe, mark, scratch_dir):
    make_files(scratch_dir, CLASS)
    r = mark(scratch_dir, "--csv", "--mark", "key.txt", *names(CLASS))
    assert (r.returncode, r.stderr) == (0, b"")
    rows = parse_csv(r.stdout)
    assert rows[6:] == [[],
                        ["5 files", "", "", "3", "3", "1", ""],
                        ["answer", "", "", "2", "4", "1", ""],
                        ["chose 1", "", "", "0", "1", "1", ""],
                        ["chose 2", "", "", "3", "0", "0", ""],
                        ["chose 3", "", "", "1", "0", "0", ""],
                        ["chose 4", "", "", "0", "3", "3", ""],
                        ["no answer", "", "", "1", "1", "1", ""]]
    r = mark(scratch_dir, "--mark", "key.txt", *names(CLASS))
    tail = told_text(exe, r.stdout).split("\n")[6:]
    assert [line.split() for line in tail] == [
        [], ["5", "files", "3", "3", "1"], ["answer", "2", "4", "1"],
        ["chose", "1", "0", "1", "1"], ["chose", "2", "3", "0", "0"],
        ["chose", "3", "1", "0", "0"], ["chose", "4", "0", "3", "3"],
        ["no", "answer", "1", "1", "1"], []]


# A key of two, four and five choices, and a class of six marked and one
# left out, counted by hand: the rows "chose 1" to "chose 5", as many as the
# widest question has, each question's cells empty past its own choices.
UNEVEN_KEY = ("C에서 0은 거짓이다.\nA) 참\nB) 거짓\nANSWER: A\n\n"
              "Q2\nA) a\nB) b\nC) c\nD) d\nANSWER: C\n\n"
              "다음 코드의 출력은?\n\tprintf(\"%d\", 7 % 3);\nA) 0\nB) 2\nC) 2.3\nD) 3\nE) 1\n"
              "ANSWER: E\n")
UNEVEN_CLASS = [
    Sheet("20260001.txt", b"1 \r\n3 \r\n5 \r\n", "OOO"),
    Sheet("20260002.txt", b"2 \r\n3 \r\n4 \r\n", "XOX"),
    Sheet("20260003.txt", b"1 \r\n1 \r\n5 \r\n", "OXO"),
    Sheet("20260004.txt", b"1 \r\n4 \r\n1 \r\n", "OXX"),
    Sheet("20260005.txt", b"2 \r\n", "X--"),
    Sheet("20260006.txt", b"1 \r\n5 \r\n", ""),  # past the second's four
    Sheet("20260007.txt", b"1 \r\n3 \r\n2 \r\n", "OOX"),
]
UNEVEN_SUMMARY = [
    ["6 files", "4", "3", "2"],
    ["answer", "1", "3", "5"],
    ["chose 1", "4", "1", "1"],
    ["chose 2", "2", "0", "1"],
    ["chose 3", "", "3", "0"],
    ["chose 4", "", "1", "1"],
    ["chose 5", "", "", "2"],
    ["no answer", "0", "1", "1"],
]


def test_choice_counts_follow_each_question(exe, mark, scratch_dir):
    make_files(scratch_dir, UNEVEN_CLASS, UNEVEN_KEY)
    r = mark(scratch_dir, "--csv", "--mark", "key.txt", *names(UNEVEN_CLASS))
    assert r.returncode == EXIT_LEFT_OUT, r.stderr
    rows = parse_csv(r.stdout)
    why = "line 2: an answer line is a digit 1 to 4, as the quiz writes it"
    assert rows[1:8] == [[s.name, str(score(s)), "3", *s.marks, ""] if s.marks else
                         [s.name, "", "", "", "", "", why] for s in UNEVEN_CLASS]
    assert rows[8:] == [[]] + [[r[0], "", "", *r[1:], ""] for r in UNEVEN_SUMMARY]
    # Each question's counts add up to the files marked.
    for q in range(3):
        assert sum(int(r[3 + q] or 0) for r in rows[11:]) == 6
    # The table: each cell right-aligned under its question, an empty one
    # left blank.
    r = mark(scratch_dir, "--mark", "key.txt", *names(UNEVEN_CLASS))
    tail = told_text(exe, r.stdout).split("\n")[8:]
    assert tail == [""] + [f"{r[0]:<12}       " + "".join(f" {c:>1}" for c in r[1:])
                           for r in UNEVEN_SUMMARY] + [""]


# A key of two, five and three choices: each answer marked alike, and each
# file's digit within its own question's choices.
MIXED_KEY = ("C에서 0은 거짓이다.\nA) 참\nB) 거짓\nANSWER: A\n\n"
             "다음 코드의 출력은?\n\tprintf(\"%d\", 7 / 2);\nA) 3\nB) 3.5\nC) 4\nD) 7\nE) 2\n"
             "ANSWER: A\n\nQ\nA) a\nB) b\nC) c\nANSWER: C\n")


def test_two_to_five_choices(exe, mark, scratch_dir):
    sheets = [Sheet("right.txt", b"1 \r\n1 \r\n3 \r\n", "OOO"),
              Sheet("fifth.txt", b"2 \r\n5 \r\n2 \r\n", "XXX")]
    refused = {"past_two.txt": (b"3 \r\n", 1, 2), "past_five.txt": (b"1 \r\n6 \r\n", 2, 5),
               "past_three.txt": (b"1 \r\n1 \r\n4 \r\n", 3, 3)}
    make_files(scratch_dir, sheets, MIXED_KEY)
    for name, (data, _, _) in refused.items():
        with open(os.path.join(scratch_dir, name), "wb") as f:
            f.write(data)
    r = mark(scratch_dir, "--mark", "key.txt", *names(sheets), *refused)
    assert r.returncode == EXIT_LEFT_OUT
    rows = told_text(exe, r.stdout).split("\n")
    assert rows[1].split() == ["right.txt", "3/3", "O", "O", "O"]
    assert rows[2].split() == ["fifth.txt", "0/3", "X", "X", "X"]
    assert told_text(exe, r.stderr).split("\n")[:3] == [
        f"exam: {name}:{line}: an answer line is a digit 1 to {most}, as the quiz writes it"
        for name, (_, line, most) in refused.items()]
