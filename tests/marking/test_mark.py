"""exam --mark KEY FILE...: answer files marked against a question file's
ANSWER lines, as a table for a terminal and as CSV for a spreadsheet; bad
files named and left out; a key without answers refused; nothing written."""

import csv
import io
import os
import re
import subprocess
from typing import NamedTuple

import pytest

from harness import (EXIT_BAD_FILE, EXIT_LEFT_OUT, EXIT_LOST, EXIT_NO_FILE, EXIT_USAGE, USAGE,
                     WINE, command, display_columns, environment, fed_in_pieces, told, told_text,
                     windows_path)
from pty_terminal import korean_env, run_on_pty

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


@pytest.fixture
def run_env():
    """The environment of the runs. The Windows program takes its
    arguments from the wide command line, so that a Hangul name comes
    whole whatever Wine's code page."""
    return environment()


@pytest.fixture
def mark(exe, run_env):
    """Runs the program in a directory with arguments, on input that the quiz
    would take."""
    def marking(d, *args):
        return subprocess.run(command(exe) + list(args), input=b"y\n1\n1\n1\n", cwd=d,
                              capture_output=True, timeout=120, env=run_env)
    return marking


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


def test_plain_table(exe, mark, scratch_dir):
    make_files(scratch_dir)
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    assert (r.returncode, r.stderr) == (0, b"")
    # The instructor's text: UTF-8 with LF natively, CP949 with CR LF on
    # Windows.
    assert_table(told_text(exe, r.stdout), SHEETS)
    assert snapshot(scratch_dir) == before, "--mark wrote a file"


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


# Where the answer files stand among the options.
FILES = object()


@pytest.mark.parametrize("args", [
    ("--csv", "--mark", "key.txt", FILES),
    ("--mark", "key.txt", "--csv", FILES),
    ("--mark=key.txt", "--csv", "--", FILES),
    ("--mark", "key.txt", FILES, "--csv"),
], ids=["csv_first", "csv_after_mark", "joined_and_ended", "csv_after_the_files"])
def test_csv(exe, mark, scratch_dir, args):
    sheets = SHEETS + ([] if exe.endswith(".exe") else [QUOTED])
    make_files(scratch_dir, sheets)
    r = mark(scratch_dir, *[a for x in args for a in (names(sheets) if x is FILES else [x])])
    assert (r.returncode, r.stderr) == (0, b"")
    assert parse_csv(r.stdout) == csv_rows(sheets)
    # Quoted where it must be, and only there; a quote within doubled.
    assert b'\r\n"park, j.txt",1,3,' in r.stdout
    if QUOTED in sheets:
        assert b'\r\n"say ""hi"".txt",0,3,' in r.stdout
    assert "\r\n김 민수 2번.txt,2,3,".encode() in r.stdout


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


def test_bad_files_among_good_ones(exe, mark, scratch_dir):
    make_files(scratch_dir, SHEETS + [s for s, _, _ in BAD])
    os.mkdir(os.path.join(scratch_dir, "a_folder.txt"))
    # Each bad file before a good one, the first and the last bad.
    good = SHEETS[:]
    bad = [s.name for s, _, _ in BAD] + ["a_folder.txt", "missing.txt"]
    order = []
    for i, name in enumerate(bad):
        order.append(name)
        if good:
            order.append(good.pop(0).name)
    order += names(good)
    r = mark(scratch_dir, "--mark", "key.txt", *order)
    assert r.returncode == EXIT_LEFT_OUT, r.stderr
    said = told_text(exe, r.stderr).split("\n")
    assert said[-1] == ""
    expect = [f"exam: {s.name}:{line}: {why}" for s, line, why in BAD]
    assert said[:len(BAD)] == expect
    # The count once more, last.
    assert said[-2] == f"exam: {len(bad)} of {len(order)} answer files: left out, named above"
    assert len(said) == len(bad) + 2
    # The system's reasons, as it words them.
    assert said[len(BAD)].startswith("exam: a_folder.txt: ")
    assert said[len(BAD) + 1].startswith("exam: missing.txt: ")
    if not exe.endswith(".exe"):
        assert said[len(BAD):-2] == ["exam: a_folder.txt: Is a directory",
                                     "exam: missing.txt: No such file or directory"]
    # Every file given has its row where it was given, a left-out one
    # with why: the line and the reason, or the system's reason.
    why = {s.name: f"line {line}: {reason}" for s, line, reason in BAD}
    for name, line in zip(bad[len(BAD):], said[len(BAD):-2]):
        why[name] = line.removeprefix(f"exam: {name}: ")
    sheets = {s.name: s for s in SHEETS}
    rows = [sheets[n] if n in sheets else (n, why[n]) for n in order]
    assert_table(told_text(exe, r.stdout), rows)
    r = mark(scratch_dir, "--csv", "--mark", "key.txt", *order)
    assert r.returncode == EXIT_LEFT_OUT, r.stderr
    assert parse_csv(r.stdout) == csv_rows(rows)


# The count of files left out follows the rows, where it is seen once the
# table or the CSV has gone to a file: one file's word, and the many's.
@pytest.mark.parametrize("given, said", [
    (("five.txt",), "1 of 1 answer file"),
    (("five.txt", "missing.txt"), "2 of 2 answer files"),
], ids=["one_of_one", "two_of_two"])
def test_no_good_file(exe, run_env, scratch_dir, given, said):
    make_files(scratch_dir, [BAD[0][0]])
    # Both streams into one pipe, to see the order they were written in.
    r = subprocess.run(command(exe) + ["--csv", "--mark", "key.txt", *given], cwd=scratch_dir,
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=120, env=run_env)
    assert r.returncode == EXIT_LEFT_OUT
    last = told(exe, f"exam: {said}: left out, named above\n")
    assert r.stdout.endswith(b"no answer,,,0,0,0,\r\n" + last), r.stdout
    table = r.stdout.replace(last, b"")
    table = b"".join(line for line in table.splitlines(True) if not line.startswith(b"exam: "))
    rows = parse_csv(table)
    assert [r[:-1] for r in rows] == [r[:-1] for r in csv_rows([(n, "") for n in given])]
    assert rows[1][-1] == f"line 2: {NOT_AN_ANSWER}"


def without_answer(n):
    """KEY with the ANSWER line of question n taken out."""
    lines = KEY.split("\n")
    del lines[KEY_LINES[n] - 1 + 5]
    return "\n".join(lines)


AS_KEY = "read as the key (--mark's file): "


@pytest.mark.parametrize("key, status, said", [
    (without_answer(1), EXIT_BAD_FILE, f"key.txt:{KEY_LINES[1]}: {AS_KEY}"
     "a question without an ANSWER line, which marking needs"),
    (without_answer(0), EXIT_BAD_FILE, f"key.txt:{KEY_LINES[0]}: {AS_KEY}"
     "a question without an ANSWER line, which marking needs"),
    (KEY.replace("B) switch문\nC) do ~ while문\nD) for문\n", ""), EXIT_BAD_FILE, "key.txt:"),
    (None, EXIT_NO_FILE, f"key.txt: {AS_KEY}"),
], ids=["second_without_answer", "first_without_answer", "one_choice", "missing"])
def test_a_key_that_cannot_mark(mark, scratch_dir, key, status, said):
    make_files(scratch_dir, SHEETS, key if key is not None else KEY)
    if key is None:
        os.remove(os.path.join(scratch_dir, "key.txt"))
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    assert (r.returncode, r.stdout) == (status, b"")
    assert r.stderr.startswith(b"exam: " + said.encode()), r.stderr
    assert AS_KEY.encode() in r.stderr
    assert r.stderr.count(b"\n") == 1
    assert snapshot(scratch_dir) == before


@pytest.mark.parametrize("args", [
    ("--mark", "key.txt"),
    ("--csv",),
    ("--csv", "2026-007.txt"),
    ("--mark", "key.txt", "--questions", "key.txt", "2026-007.txt"),
    ("--mark",),
    ("--mark=", "2026-007.txt"),
    ("--csv", "--mark", "", "2026-007.txt"),
], ids=["no_answer_file", "csv_alone", "csv_without_mark", "with_questions", "no_key",
        "empty_key", "empty_key_apart"])
def test_a_command_line_that_cannot_mark(exe, mark, scratch_dir, args):
    make_files(scratch_dir, SHEETS[:1])
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, *args)
    assert (r.returncode, r.stdout) == (EXIT_USAGE, b"")
    assert r.stderr.endswith(told(exe, USAGE))
    assert snapshot(scratch_dir) == before


# Blank lines pad the key to the file's limit, as they may any question file.
KEY_MAX = 65536
AT_THE_LIMIT = KEY.encode() + b"\n" * (KEY_MAX - len(KEY.encode()))


# A pipe named by a path is POSIX's: Wine opens a FIFO without waiting for
# its writer, as no Windows program meets one.
@pytest.mark.native
@pytest.mark.parametrize("key", [AT_THE_LIMIT, AT_THE_LIMIT + b"\n"],
                         ids=["at_the_limit", "one_byte_over"])
def test_a_key_read_through_a_pipe(exe, mark, scratch_dir, key):
    """A pipe hands the key over a piece at a time, as from <(cat key.txt):
    read to its end, the limit holds as for a plain file."""
    make_files(scratch_dir)
    os.remove(os.path.join(scratch_dir, "key.txt"))
    with fed_in_pieces(os.path.join(scratch_dir, "key.txt"), key):
        r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    if len(key) == KEY_MAX:
        assert (r.returncode, r.stderr) == (0, b"")
        assert_table(told_text(exe, r.stdout), SHEETS)
        return
    assert (r.returncode, r.stdout) == (EXIT_BAD_FILE, b"")
    assert r.stderr == told(exe, f"exam: key.txt: {AS_KEY}the file is over {KEY_MAX} bytes\n")


def test_reads_only_and_never_starts_the_quiz(exe, mark, scratch_dir):
    make_files(scratch_dir, SHEETS + [Sheet("Exam.txt", b"4 \r\n", "")])
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, "--mark", "key.txt", "Exam.txt")
    assert (r.returncode, r.stderr) == (0, b"")
    assert told_text(exe, r.stdout).startswith("file ")
    assert snapshot(scratch_dir) == before


@pytest.mark.native
@pytest.mark.parametrize("locale, encoding", [("C.UTF-8", "utf-8"), ("ko_KR.CP949", "cp949")])
def test_on_a_terminal(exe, mark, scratch_dir, locales, locale, encoding):
    """A terminal is shown the table in its own set, the Hangul name as
    wide as its characters, so that the columns still line up."""
    make_files(scratch_dir)
    env = dict(korean_env(locale, locales), TERM="dumb")
    out, status = run_on_pty(command(exe) + ["--mark", "key.txt", *names(SHEETS)],
                             scratch_dir, env, b"")
    assert status == 0
    assert_table(out.decode(encoding), SHEETS)


@pytest.mark.windows
def test_wildcards_from_cmd(exe, run_env, scratch_dir):
    """cmd hands "*.txt" over as it is: the program expands it."""
    make_files(scratch_dir)
    os.rename(os.path.join(scratch_dir, "key.txt"), os.path.join(scratch_dir, "key.aiken"))
    r = subprocess.run([WINE, "cmd", "/c", windows_path(exe), "--csv", "--mark", "key.aiken",
                        "*.txt"], cwd=scratch_dir, capture_output=True, timeout=120,
                       env=run_env)
    assert (r.returncode, r.stderr) == (0, b""), r.stderr
    rows = parse_csv(r.stdout)
    marked = sorted(SHEETS)
    assert sorted(rows[1:rows.index([])]) == [[s.name, str(score(s)), "3", *s.marks, ""]
                                              for s in marked]
    assert rows[rows.index([]) + 1][0] == f"{len(marked)} files"


@pytest.mark.parametrize("form, missing", [((), False), (("--csv",), False), ((), True)],
                         ids=["table", "csv", "among_files_left_out"])
def test_marks_that_cannot_be_written(exe, run_env, scratch_dir, form, missing):
    """A full disk under the table or the CSV is said, not taken for marks;
    marks lost outrank files left out."""
    make_files(scratch_dir)
    given = names(SHEETS) + (["missing.txt"] if missing else [])
    with open("/dev/full", "wb") as full:
        r = subprocess.run(command(exe) + [*form, "--mark", "key.txt", *given],
                           cwd=scratch_dir, stdout=full, stderr=subprocess.PIPE, timeout=120,
                           env=run_env)
    assert r.returncode == EXIT_LOST
    said = told_text(exe, r.stderr).split("\n")
    if missing:
        left_out = f"exam: 1 of {len(given)} answer files: left out, named above"
        assert said[0].startswith("exam: missing.txt: ") and said[2:] == [left_out, ""]
        said = said[1:2] + [""]
    assert said[0].startswith("exam: standard output: ") and len(said) == 2
    if not exe.endswith(".exe"):
        assert said[0] == "exam: standard output: No space left on device"


@pytest.mark.native
def test_a_control_character_in_a_name(exe, mark, scratch_dir):
    """A tab or a line end in a name would move the table's columns: the
    table shows it as '?', and so a character that CP949, the table's set,
    lacks (Windows hands such a name over as '?' already). The CSV and
    standard error write the name as it is, a line feed in it too, the CSV
    quoting it."""
    sheets = SHEETS[:2] + [Sheet("tab\there.txt", b"2 \r\n", "O--"),
                           Sheet("two\nlines.txt", b"1 \r\n", "X--"),
                           Sheet("\u0e01.txt", b"2 \r\n", "O--")]
    make_files(scratch_dir, sheets + [Sheet("bad\nname.txt", b"5\r\n", "")])
    r = mark(scratch_dir, "--mark", "key.txt", *names(sheets))
    assert (r.returncode, r.stderr) == (0, b"")
    # Natively the table is in the locale's set, which holds the character;
    # on Windows CP949 lacks it.
    lacked = "\u0e01" if exe.endswith(".exe") else ""
    shown = [s._replace(name=re.sub(f"[\t\n{lacked}]", "?", s.name)) for s in sheets]
    assert_table(told_text(exe, r.stdout), shown)
    r = mark(scratch_dir, "--csv", "--mark", "key.txt", *names(sheets), "bad\nname.txt")
    assert r.returncode == EXIT_LEFT_OUT
    assert r.stderr.startswith(told(exe, f"exam: bad\nname.txt:1: {NOT_AN_ANSWER}\n"))
    assert b'\r\n"two\nlines.txt",' in r.stdout
    assert b'\r\n"bad\nname.txt",' in r.stdout
    rows = list(csv.reader(io.StringIO(r.stdout[3:].decode("utf-8"), newline="")))
    assert rows == csv_rows(sheets[:] + [("bad\nname.txt", f"line 1: {NOT_AN_ANSWER}")]), rows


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
