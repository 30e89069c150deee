"""What the program tells the instructor, in the user's language: the
usage, the messages and the marking table in Korean where the locale (on
Windows the interface language) is Korean, in English under C.UTF-8,
`file:line:` in both; natively in the locale's set with LF line ends, to
a pipe as to a terminal, so that sort reads the table."""

import csv
import io
import os
import subprocess

import pytest

from harness import (EXIT_BAD_FILE, EXIT_LEFT_OUT, EXIT_USAGE, USAGE, USAGE_KO, command,
                     environment, told, told_text)
from pty_terminal import korean_env

KEY = "Q1\nA) a\nB) b\nC) c\nD) d\nANSWER: B\n\nQ2\nA) a\nB) b\nC) c\nD) d\nANSWER: D\n"
# A question file, for the quiz without ANSWER lines, whose second
# question has one choice, told at the blank line that ends it, line 7.
ONE_CHOICE = "Q1\nA) a\nB) b\n\nQ2\nA) only\n\n"
HANGUL_NAME = "김민수 2번.txt"

# Each message as the catalogue has it, English and Korean.
MESSAGES = {
    "unknown": ("unknown option", "인식할 수 없는 옵션입니다"),
    "one_choice": ("a question needs two to five choices, A to E; this one has 1",
                   "보기는 A부터 E까지 두 개에서 다섯 개여야 합니다(이 문제에는 1개)"),
    "not_an_answer": ("an answer line is a digit 1 to 4, as the quiz writes it",
                      "답안 줄은 1부터 4까지의 숫자 하나여야 합니다"),
    "left_out": ("1 of 2 answer files: left out, named above",
                 "답안 파일 2개 가운데 위에 적은 1개는 채점하지 않았습니다"),
    "no_answer_line": ("read as the key (--mark's file): "
                       "a question without an ANSWER line, which marking needs",
                       "--mark 바로 뒤의 파일이라 정답 파일로 읽었습니다. "
                       "ANSWER 줄이 없는 문제입니다. 채점하려면 모든 문제에 ANSWER 줄이 있어야 "
                       "합니다"),
    "key_skipped": ("the key (--mark's file), not marked as an answer file",
                    "정답 파일(--mark의 파일)이므로 답안 파일로 채점하지 않았습니다"),
    "named_again": ("named again, marked once", "두 번 주어진 파일이라 한 번만 채점했습니다"),
}
# The table's head, its count of files, the summary rows' labels after
# it, a left-out file's row, its reason in the CSV and that column's head.
HEADS = {"en": (["file", "right", "1", "2"], "{n} files",
                ["answer", "chose 1", "chose 2", "chose 3", "chose 4", "no answer"],
                "left out: line 1: an answer line is a digit 1 to 4, as the quiz writes it",
                "line 1: an answer line is a digit 1 to 4, as the quiz writes it", "left out"),
         "ko": (["파일", "맞힌", "수", "1", "2"], "파일 {n}개",
                ["정답", "보기 1 선택", "보기 2 선택", "보기 3 선택", "보기 4 선택", "답 없음"],
                "채점하지 않음(1번째 줄, 답안 줄은 1부터 4까지의 숫자 하나여야 합니다)",
                "1번째 줄, 답안 줄은 1부터 4까지의 숫자 하나여야 합니다", "채점하지 않은 이유")}


def language_env(exe, locale, locales):
    """The environment of a run under locale: natively its catalogue the
    build's, for a .exe Wine's interface language the locale's."""
    env = dict(environment(), **korean_env(locale, locales))
    env.pop("TERM", None)
    if exe.endswith(".exe"):
        env["LANG"] = locale
    else:
        built = os.path.join(os.path.dirname(exe), "locale")
        if os.path.isdir(built):
            env["TEXTDOMAINDIR"] = built
    return env


def make_files(d):
    for name, text in (("key.txt", KEY), ("one.txt", ONE_CHOICE)):
        with open(os.path.join(d, name), "w", encoding="utf-8") as f:
            f.write(text)
    for name, data in ((HANGUL_NAME, b"2 \r\n4 \r\n"), ("b.txt", b"1 \r\n4 \r\n"),
                       ("bad.txt", b"7 \r\n")):
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


def run_in(exe, d, env, *args):
    return subprocess.run(command(exe) + list(args), cwd=d, input=b"", capture_output=True,
                          timeout=120, env=env)


LANGUAGES = [("C.UTF-8", 0), ("ko_KR.UTF-8", 1)]


@pytest.mark.parametrize("locale, k", LANGUAGES, ids=["english", "korean"])
def test_the_command_line_and_the_files_in_the_users_language(exe, scratch_dir, locales,
                                                               locale, k):
    make_files(scratch_dir)
    env = language_env(exe, locale, locales)
    usage = (USAGE, USAGE_KO)[k]

    def said(name):
        return MESSAGES[name][k]

    r = run_in(exe, scratch_dir, env, "--help")
    assert (r.returncode, r.stdout, r.stderr) == (0, told(exe, usage), b"")

    r = run_in(exe, scratch_dir, env, "--bogus")
    assert (r.returncode, r.stdout) == (EXIT_USAGE, b"")
    assert r.stderr == told(exe, f"exam: --bogus: {said('unknown')}\n{usage}")

    # The file and its line, as an editor jumps to them, in both languages.
    r = run_in(exe, scratch_dir, env, "-q", "one.txt")
    assert (r.returncode, r.stdout) == (EXIT_BAD_FILE, b"")
    assert r.stderr == told(exe, f"exam: one.txt:7: {said('one_choice')}\n")

    r = run_in(exe, scratch_dir, env, "--mark", "key.txt", "b.txt", "bad.txt")
    assert r.returncode == EXIT_LEFT_OUT
    assert r.stderr == told(exe, f"exam: bad.txt:1: {said('not_an_answer')}\n"
                                 f"exam: {said('left_out')}\n")

    no_answer = KEY.replace("ANSWER: D\n", "")
    with open(os.path.join(scratch_dir, "key.txt"), "w", encoding="utf-8") as f:
        f.write(no_answer)
    r = run_in(exe, scratch_dir, env, "--mark", "key.txt", "b.txt")
    assert r.stderr == told(exe, f"exam: key.txt:8: {said('no_answer_line')}\n")

    with open(os.path.join(scratch_dir, "key.txt"), "w", encoding="utf-8") as f:
        f.write(KEY)
    r = run_in(exe, scratch_dir, env, "--mark", "key.txt", "key.txt", "b.txt", "b.txt")
    assert r.returncode == 0
    assert r.stderr == told(exe, f"exam: key.txt: {said('key_skipped')}\n"
                                 f"exam: b.txt: {said('named_again')}\n")


@pytest.mark.parametrize("locale, k", LANGUAGES, ids=["english", "korean"])
def test_the_marking_table_in_the_users_language(exe, scratch_dir, locales, locale, k):
    make_files(scratch_dir)
    env = language_env(exe, locale, locales)
    r = run_in(exe, scratch_dir, env, "--mark", "key.txt", HANGUL_NAME, "b.txt", "bad.txt")
    assert r.returncode == EXIT_LEFT_OUT
    lines = told_text(exe, r.stdout).split("\n")
    head, count, labels, left_out, reason, column = HEADS[("en", "ko")[k]]
    assert lines[0].split() == head
    assert lines[1].split() == HANGUL_NAME.split() + ["2/2", "O", "O"]
    assert lines[3].startswith("bad.txt") and lines[3].endswith("  " + left_out)
    assert lines[4] == ""
    assert lines[5].startswith(count.format(n=2) + " ")
    # Each label, then its counts right-aligned under the questions.
    assert [line[:-4].rstrip() for line in lines[6:12]] == labels
    # The CSV's heads and the reason too, in UTF-8 as the whole CSV.
    r = run_in(exe, scratch_dir, env, "--csv", "--mark", "key.txt", "b.txt", "bad.txt")
    rows = list(csv.reader(io.StringIO(r.stdout[3:].decode("utf-8"), newline="")))
    assert (rows[0][0], rows[0][-1]) == (head[0], column)
    assert rows[2] == ["bad.txt", "", "", "", "", reason]
    assert [row[0] for row in rows[5:11]] == labels


@pytest.mark.native
def test_a_system_reason_in_korean(exe, scratch_dir, locales):
    """The C library's reasons in its own translation, where it has one."""
    if not os.path.exists("/usr/share/locale/ko/LC_MESSAGES/libc.mo"):
        pytest.skip("the C library has no Korean catalogue here")
    r = run_in(exe, scratch_dir, language_env(exe, "ko_KR.UTF-8", locales), "-q", "none.txt")
    text = r.stderr.decode("utf-8")
    assert text.startswith("exam: none.txt: ") and text.endswith("\n")
    assert "No such file" not in text and any("가" <= c <= "힣" for c in text), text


@pytest.mark.native
def test_a_piped_table_for_sort_and_grep(exe, scratch_dir, locales):
    """Piped under UTF-8 the table is UTF-8 with LF, and sort keeps the
    Hangul name; under CP949 it is CP949, as that terminal's programs read."""
    make_files(scratch_dir)
    env = language_env(exe, "ko_KR.UTF-8", locales)
    r = run_in(exe, scratch_dir, env, "--mark", "key.txt", HANGUL_NAME, "b.txt")
    assert b"\r" not in r.stdout
    rows = r.stdout.decode("utf-8").split("\n")
    assert rows[1].startswith(HANGUL_NAME + "  ")
    sorted_out = subprocess.run(["sort"], input=r.stdout, capture_output=True, env=env,
                                check=True).stdout
    assert (HANGUL_NAME + "  ").encode() in sorted_out
    # A Korean terminal's own set, and a name's character that it lacks.
    lacked = "\u0e01.txt"
    with open(os.path.join(scratch_dir, lacked), "wb") as f:
        f.write(b"1 \r\n4 \r\n")
    for locale, encoding in (("ko_KR.CP949", "cp949"), ("ko_KR.EUC-KR", "euc-kr")):
        env = language_env(exe, locale, locales)
        r = run_in(exe, scratch_dir, env, "--mark", "key.txt", HANGUL_NAME, "b.txt", lacked)
        assert b"\r" not in r.stdout
        rows = r.stdout.decode(encoding).split("\n")
        assert rows[1].startswith(HANGUL_NAME + "  ")
        assert rows[3].startswith("?.txt  "), rows
        assert r.stdout.decode(encoding).startswith("파일 ")
        r = run_in(exe, scratch_dir, env, "--bogus")
        assert r.stderr.decode(encoding).startswith("exam: --bogus: 인식할 수 없는 옵션입니다\n")


@pytest.mark.native
def test_the_catalogue_holds_every_message(pytestconfig):
    """Every text the sources mark for the catalogue is in its template and
    translated, none fuzzy."""
    source = pytestconfig.getoption("--source")
    r = subprocess.run(["python3", os.path.join(source, "po", "program", "catalogue.py"),
                        "check"], capture_output=True, text=True, cwd=source)
    assert r.returncode == 0, r.stdout + r.stderr
