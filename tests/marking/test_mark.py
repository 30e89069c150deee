"""exam --mark KEY FILE...: answer files marked against a question file's
ANSWER lines, as a table for a terminal and as CSV for a spreadsheet, in
the order given; nothing written."""

import csv
import io
import os
import re
import subprocess

import pytest

from answer_sheets import (NOT_AN_ANSWER, QUOTED, SHEETS, Sheet, assert_table, csv_rows, make_files,
                           names, parse_csv, score, snapshot)
from harness import EXIT_LEFT_OUT, EXIT_LOST, WINE, command, told, told_text, windows_path
from pty_terminal import korean_env, run_on_pty


def test_plain_table(exe, mark, scratch_dir):
    make_files(scratch_dir)
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    assert (r.returncode, r.stderr) == (0, b"")
    # The instructor's text: UTF-8 with LF natively, CP949 with CR LF on
    # Windows.
    assert_table(told_text(exe, r.stdout), SHEETS)
    assert snapshot(scratch_dir) == before, "--mark wrote a file"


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
