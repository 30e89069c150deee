"""The question file: a question file asked as the built-in sheet is, piped
and on a terminal; the example, its key and the key's copy; answers to the
count of each question's choices."""

import os

import pytest

from harness import (COMPLETE, COUNT, EXIT_BAD_FILE, OUT_OF_RANGE, answer_file, answer_lines,
                     answers, environment, held, piped_output, run, sheet_of, sheet_output, told,
                     told_text, typed)
from pty_terminal import korean_env, run_on_pty
from question_files import (CODE, DIVISION, FIVE, GOOD, ONE, TRUE_FALSE, TWO, WIDE, aiken, arg,
                            complete)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "doc", "examples", "questions.txt")
EXAMPLE_KEY = os.path.join(ROOT, "doc", "examples", "key.txt")


@pytest.mark.parametrize("case", GOOD.values(), ids=GOOD.keys())
def test_good_file(exe, scratch_dir, case):
    if exe.endswith(".exe") and case is GOOD["as_many_as_the_limit"]:
        pytest.skip("the limit is the reader's, the same code natively; under Wine a hundred "
                    "clears of the console take minutes on a busy machine")
    path = os.path.join(scratch_dir, "q.txt")
    with open(path, "wb") as f:
        f.write(case.data)
    count = len(case.questions)
    # Windows clears the screen through cmd for each question, which Wine
    # starts in a second or so on a busy machine.
    r = complete(exe, scratch_dir, ["--questions", arg(exe, path)], count, timeout=60 + 3 * count)
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == held(sheet_output(sheet_of(case.questions)))
    assert answer_file(scratch_dir) == answer_lines(*[(n % 4) + 1 for n in range(count)])


@pytest.mark.parametrize("form", ["-q", "--questions", "--questions=", "-q_with_end"])
def test_the_example_is_the_built_in_quiz(exe, scratch_dir, form):
    """The file that ships holds the built-in questions: the same run, byte
    for byte, with each form of the option."""
    path = arg(exe, EXAMPLE)
    args = {"-q": ["-q", path], "--questions": ["--questions", path],
            "--questions=": ["--questions=" + path], "-q_with_end": ["-q", path, "--"]}[form]
    r = run(exe, b"y\n" + typed(*answers(2)), scratch_dir, args)
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == piped_output(COUNT)
    assert answer_file(scratch_dir) == answer_lines(*answers(2))


def test_the_example_key_and_its_copy(exe, scratch_dir):
    """The example copy is what --copy writes of the example key, byte for
    byte, and the key marks the built-in quiz's answers."""
    r = run(exe, b"", scratch_dir, ["--copy", arg(exe, EXAMPLE_KEY)])
    with open(EXAMPLE, "rb") as f:
        assert (r.returncode, r.stdout, r.stderr) == (0, f.read(), b"")
    r = run(exe, b"y\n2\n2\n3\n", scratch_dir)
    assert r.returncode == 0
    r = run(exe, b"", scratch_dir, ["--mark", arg(exe, EXAMPLE_KEY), "Exam.txt"])
    assert (r.returncode, r.stderr) == (0, b"")
    assert told_text(exe, r.stdout).split("\n")[1].split() == ["Exam.txt", "3/3", "O", "O", "O"]


KEYS = {
    # CP949 with CR LF, as Notepad's ANSI saves it; five choices and code.
    "cp949_crlf": aiken(FIVE, CODE, answer=True, end="\r\n", between="\r\n").encode("cp949"),
    "utf8_with_its_mark": b"\xef\xbb\xbf" + aiken(CODE, TRUE_FALSE, answer=True).encode(),
    # After its ANSWER line the next question may follow at once: the
    # copy's line left empty still ends it.
    "no_blank_line_between": aiken(ONE, TWO, answer=True, between="").encode(),
}


@pytest.mark.parametrize("key", KEYS.values(), ids=KEYS.keys())
def test_the_copy_asks_what_the_key_marks(exe, scratch_dir, key):
    """--copy writes the key's own bytes, each ANSWER line's text gone and
    its line end kept; the copy is then asked as the key's questions, and
    its answers are marked by the key."""
    path = os.path.join(scratch_dir, "key.txt")
    with open(path, "wb") as f:
        f.write(key)
    r = run(exe, b"", scratch_dir, ["--copy", arg(exe, path)])
    assert (r.returncode, r.stderr) == (0, b"")
    lines = key.split(b"\n")
    want = b"\n".join(b"\r" if l.startswith(b"ANSWER:") and l.endswith(b"\r") else
                      b"" if l.startswith(b"ANSWER:") else l for l in lines)
    assert r.stdout == want
    copy = os.path.join(scratch_dir, "copy.txt")
    with open(copy, "wb") as f:
        f.write(r.stdout)
    questions = {"cp949_crlf": (FIVE, CODE), "utf8_with_its_mark": (CODE, TRUE_FALSE),
                 "no_blank_line_between": (ONE, TWO)}[next(k for k in KEYS if KEYS[k] == key)]
    r = run(exe, b"y\n2\n2\n", scratch_dir, ["-q", arg(exe, copy)])
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == held(sheet_output(sheet_of(questions)))
    r = run(exe, b"", scratch_dir, ["--mark", arg(exe, path), "Exam.txt"])
    assert (r.returncode, r.stderr) == (0, b"")
    assert told_text(exe, r.stdout).split("\n")[1].split() == ["Exam.txt", "2/2", "O", "O"]


def test_no_copy_of_a_file_that_is_no_key(exe, scratch_dir):
    """A question without its ANSWER line has nothing to mark: no copy."""
    path = os.path.join(scratch_dir, "key.txt")
    with open(path, "wb") as f:
        f.write(aiken(ONE, answer=True).encode() + b"\n" + aiken(TWO).encode())
    r = run(exe, b"", scratch_dir, ["--copy", arg(exe, path)])
    assert (r.returncode, r.stdout) == (EXIT_BAD_FILE, b"")
    assert r.stderr == told(exe, f"exam: {arg(exe, path)}:8: a question without an ANSWER line, "
                                 "which marking needs\n")


# Two choices and five: the bound accepted, one past it refused, with the
# out-of-range message and the answers before it kept.
BOUNDS = {
    "two_answered_2": ((TRUE_FALSE, TWO), b"2\n4\n", 0),
    "two_answered_3": ((TRUE_FALSE, TWO), b"3\n", 1),
    "five_answered_5": ((TWO, FIVE), b"1\n5\n", 0),
    "five_answered_6": ((TWO, FIVE), b"1\n6\n", 1),
}


@pytest.mark.parametrize("case", BOUNDS.values(), ids=BOUNDS.keys())
def test_answers_to_the_count_of_choices(exe, scratch_dir, case):
    questions, typed_in, status = case
    path = os.path.join(scratch_dir, "q.txt")
    with open(path, "wb") as f:
        f.write(aiken(*questions).encode())
    r = run(exe, b"y\n" + typed_in, scratch_dir, ["-q", arg(exe, path)])
    given = [int(a) for a in typed_in.split()]
    shown = sheet_output(sheet_of(questions[:len(given)]))
    if status:
        shown += OUT_OF_RANGE + "\n"
        given = given[:-1]
    assert (r.returncode, r.stderr) == (status, b"")
    assert r.stdout == held(shown)
    assert answer_file(scratch_dir) == answer_lines(*given)


@pytest.mark.native
@pytest.mark.parametrize("columns", [80, 40])
def test_code_and_choices_on_a_terminal(exe, scratch_dir, locales, columns):
    """Code in a question, its lines broken under their own indent where the
    terminal is too narrow; choices one a line where their line is wider,
    or where one holds " / "."""
    path = os.path.join(scratch_dir, "q.txt")
    sheet = (CODE, FIVE, DIVISION, WIDE)
    with open(path, "wb") as f:
        f.write(aiken(*sheet).encode())
    env = dict(korean_env("ko_KR.CP949", locales), TERM="dumb")
    out, status = run_on_pty([exe, "-q", path], scratch_dir, env, b"y\n1\n2\n3\n4\n",
                             columns=columns)
    assert out == held(sheet_output(sheet_of(sheet, columns), columns))
    assert status == 0
    assert answer_file(scratch_dir) == answer_lines(1, 2, 3, 4)


@pytest.mark.native
def test_a_question_file_on_a_terminal(exe, scratch_dir, locales):
    """On a 40-column terminal, as a built-in question is: broken at its
    blanks, under the text after its number."""
    path = os.path.join(scratch_dir, "q.txt")
    with open(path, "wb") as f:
        f.write(aiken(WIDE, TWO).encode())
    env = dict(korean_env("ko_KR.CP949", locales), TERM="dumb")
    out, status = run_on_pty([exe, "-q", path], scratch_dir, env, b"y\n1\n2\n", columns=40)
    assert out == held(sheet_output(sheet_of((WIDE, TWO)), 40))
    assert status == 0
    assert answer_file(scratch_dir) == answer_lines(1, 2)


# A folder and a file named in Hangul, with blanks: on Windows the path is
# taken from the wide command line, whatever the system's code page, and
# named in CP949 as every text; natively as the bytes it was given.
HANGUL_DIR, HANGUL_FILE = "시험 문제", "중간 고사.txt"


@pytest.mark.parametrize("encoding", ["utf-8", "cp949"])
def test_a_path_in_hangul(exe, scratch_dir, encoding):
    folder = os.path.join(scratch_dir, HANGUL_DIR)
    os.mkdir(folder)
    path = os.path.join(folder, HANGUL_FILE)
    with open(path, "wb") as f:
        f.write(aiken(ONE, TWO).encode(encoding))
    # Wine reads its own command line as UTF-8 under this locale.
    utf8 = {"LC_ALL": "C.UTF-8"}
    r = run(exe, b"y\n1\n2\n", scratch_dir, ["-q", arg(exe, path)], env=dict(environment(),
                                                                             **utf8))
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == held(sheet_output(sheet_of((ONE, TWO))))
    assert answer_file(scratch_dir) == answer_lines(1, 2)
    with open(path, "ab") as f:
        f.write(b"\nQ\nA) a\n")
    r = run(exe, COMPLETE, scratch_dir, ["-q", arg(exe, path)], env=dict(environment(), **utf8))
    assert (r.returncode, r.stdout) == (EXIT_BAD_FILE, b"")
    assert r.stderr == told(exe, f"exam: {arg(exe, path)}:14: a question needs two to five "
                                 "choices, A to E; this one has 1\n")
    assert answer_file(scratch_dir) == answer_lines(1, 2)
