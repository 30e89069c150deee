"""The command line and the question file: --help, --version, the faults
of a command line; a question file asked as the built-in sheet is, piped
and on a terminal; a bad or unreadable file refused before anything is
shown or written."""

import os
from typing import NamedTuple

import pytest

from harness import (COMPLETE, COMPLETED, COUNT, EXIT_BAD_FILE, EXIT_NO_FILE, EXIT_USAGE,
                     OUT_OF_RANGE, USAGE, answer_file, answer_lines, answers, environment,
                     fed_in_pieces, held, piped_output, run, sheet_of, sheet_output, told, told_text, typed,
                     windows_path)
from pty_terminal import korean_env, run_on_pty

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "doc", "examples", "questions.txt")
EXAMPLE_KEY = os.path.join(ROOT, "doc", "examples", "key.txt")
OLD = b"earlier answers\r\n"
# The file's limits (question_file/aiken.h), which the manual states.
QUESTIONS_MAX, LINE_MAX, FILE_MAX = 100, 1024, 65536


def arg(exe, path):
    """A path as the program is handed it: a Windows one for a .exe."""
    return windows_path(path) if exe.endswith(".exe") else path


def complete(exe, d, args, count, timeout=60):
    """A complete run of count answers in d with args."""
    return run(exe, b"y\n" + typed(*[(n % 4) + 1 for n in range(count)]), d, args,
               timeout=timeout)


# --- The command line ---------------------------------------------------------

class Line(NamedTuple):
    args: tuple
    status: int
    stdout: str  # "{usage}" and "{version}" stand for those texts
    stderr: str


LINES = {
    "help": Line(("--help",), 0, "{usage}", ""),
    "version": Line(("--version",), 0, "exam {version}\n", ""),
    # The option counts where it stands, before the operand it is not.
    "help_before_an_operand_is_still_an_extra_argument":
        Line(("--help", "Other.txt"), EXIT_USAGE, "",
             "exam: Other.txt: an argument that the program does not take\n{usage}"),
    # --help and --version outrank --mark, wherever they stand among its
    # answer files, which are then no arguments too many.
    "version_after_mark": Line(("--mark", "Other.txt", "--version"), 0, "exam {version}\n", ""),
    "help_after_marks_answer_files": Line(("--mark", "Other.txt", "Answers.txt", "--help"), 0,
                                          "{usage}", ""),
    "unknown_long_option": Line(("--nosuch",), EXIT_USAGE, "",
                                "exam: --nosuch: unknown option\n{usage}"),
    "unknown_short_option": Line(("-x",), EXIT_USAGE, "", "exam: -x: unknown option\n{usage}"),
    "q_without_its_file": Line(("-q",), EXIT_USAGE, "",
                               "exam: -q: the option needs a file\n{usage}"),
    "questions_without_its_file": Line(("--questions",), EXIT_USAGE, "",
                                       "exam: --questions: the option needs a file\n{usage}"),
    # An empty operand names no file: the option is without its file.
    "questions_with_an_empty_file": Line(("--questions=",), EXIT_USAGE, "",
                                         "exam: --questions: the option needs a file\n{usage}"),
    "q_with_an_empty_file": Line(("-q", ""), EXIT_USAGE, "",
                                 "exam: -q: the option needs a file\n{usage}"),
    "questions_then_an_empty_file": Line(("--questions", ""), EXIT_USAGE, "",
                                         "exam: --questions: the option needs a file\n{usage}"),
    "mark_with_an_empty_key": Line(("--mark=", "Other.txt"), EXIT_USAGE, "",
                                   "exam: --mark: the option needs a file\n{usage}"),
    "mark_then_an_empty_key": Line(("--mark", "", "Other.txt"), EXIT_USAGE, "",
                                   "exam: --mark: the option needs a file\n{usage}"),
    "answers_without_its_folder": Line(("--answers",), EXIT_USAGE, "",
                                       "exam: --answers: the option needs a directory\n{usage}"),
    "answers_with_an_empty_folder": Line(("--answers=",), EXIT_USAGE, "",
                                         "exam: --answers: the option needs a directory\n{usage}"),
    "student_number_without_answers": Line(("--student-number",), EXIT_USAGE, "",
                                           "exam: --student-number: an option of --answers, "
                                           "which is not given\n{usage}"),
    "answers_with_mark": Line(("--answers=box", "--mark", "Other.txt", "Other.txt"), EXIT_USAGE,
                              "", "exam: --answers: the quiz's option, which marking does not "
                              "take\n{usage}"),
    "copy_without_its_key": Line(("--copy",), EXIT_USAGE, "",
                                 "exam: --copy: the option needs a file\n{usage}"),
    "copy_with_an_empty_key": Line(("--copy=",), EXIT_USAGE, "",
                                   "exam: --copy: the option needs a file\n{usage}"),
    "copy_with_questions": Line(("--copy", "k.txt", "-q", "q.txt"), EXIT_USAGE, "",
                                "exam: --questions: an option that --copy does not take\n{usage}"),
    "copy_with_mark": Line(("--copy", "k.txt", "--mark", "k.txt", "a.txt"), EXIT_USAGE, "",
                           "exam: --mark: an option that --copy does not take\n{usage}"),
    "copy_with_csv": Line(("--csv", "--copy", "k.txt"), EXIT_USAGE, "",
                          "exam: --csv: an option that --copy does not take\n{usage}"),
    "copy_with_an_operand": Line(("--copy", "k.txt", "copy.txt"), EXIT_USAGE, "",
                                 "exam: copy.txt: an argument that the program does not take\n"
                                 "{usage}"),
    "copy_with_answers": Line(("--copy", "k.txt", "--answers=box"), EXIT_USAGE, "",
                              "exam: --answers: an option that --copy does not take\n{usage}"),
    "copy_with_student_number": Line(("--student-number", "--copy", "k.txt"), EXIT_USAGE, "",
                                     "exam: --student-number: an option that --copy does not "
                                     "take\n{usage}"),
    "an_operand": Line(("Other.txt",), EXIT_USAGE, "",
                       "exam: Other.txt: an argument that the program does not take\n{usage}"),
    # After "--" an option is an operand, and refused as one.
    "help_after_the_end_of_options": Line(("--", "--help"), EXIT_USAGE, "",
                                          "exam: --help: an argument that the program does "
                                          "not take\n{usage}"),
}


@pytest.mark.parametrize("case", LINES.values(), ids=LINES.keys())
def test_command_line(exe, scratch_dir, version, case):
    with open(os.path.join(scratch_dir, "Exam.txt"), "wb") as f:
        f.write(OLD)
    r = run(exe, COMPLETE, scratch_dir, case.args)

    def text(t):
        return told(exe, t.format(usage=USAGE, version=version))
    assert (r.returncode, r.stdout, r.stderr) == (case.status, text(case.stdout),
                                                 text(case.stderr))
    assert answer_file(scratch_dir) == OLD


# --- Good files ---------------------------------------------------------------

ONE = ("다음 중, 반복문이 아닌 문법은 무엇인가.", ("while문", "switch문", "do ~ while문", "for문"))
TWO = ("What does sizeof(char) give?", ("0", "1", "2", "it depends"))
LONG = ("배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가. " * 3).strip()
WIDE = (LONG, ("a", "*a", "&a", "&a[0]"))


def aiken(*questions, mark=")", answer=False, end="\n", between="\n"):
    """The questions in the Aiken format, as text: the examinees' copy, or
    with an ANSWER line each, the key."""
    out = []
    for text, choices in questions:
        lines = text.split("\n") + [f"{'ABCDE'[i]}{mark} {c}" for i, c in enumerate(choices)]
        if answer:
            lines.append("ANSWER: B")
        out.append(end.join(lines) + end)
    return between.join(out)


class Good(NamedTuple):
    data: bytes
    questions: tuple  # (text, choices) as shown


# A question of three lines: indented code, a tab; two choices, five.
CODE = ("다음 코드의 출력은 무엇인가.\n    int a = 7, b = 2;\n\tprintf(\"%d %d\\n\", a / b, a % b);",
        ("3 1", "3.5 1", "3 1.5"))
TRUE_FALSE = ("C에서 0은 거짓이다.", ("참", "거짓"))
FIVE = ("다음 중, 반복문이 아닌 문법은 무엇인가.", ("while문", "switch문", "do ~ while문", "for문", "goto문"))
# Choices that hold C's division: one a line, piped too.
DIVISION = ("3.5를 출력하는 식은?", ("a / b", "(double)a / b", "a % b", "a / (double)(b / 2)"))
MANY = tuple((f"Question {n}?", (f"a{n}", f"b{n}", f"c{n}", f"d{n}"))
             for n in range(1, QUESTIONS_MAX + 1))
AT_THE_LINE_LIMIT = ("Q", ("x" * (LINE_MAX - 3), "b", "c", "d"))
# Blank lines pad a file to its limit, and are ignored.
AT_THE_FILE_LIMIT = aiken(TWO).encode()
AT_THE_FILE_LIMIT += b"\n" * (FILE_MAX - len(AT_THE_FILE_LIMIT))

GOOD = {
    "utf8": Good(aiken(ONE, TWO).encode(), (ONE, TWO)),
    # UTF-8 that reads as CP949 too, as other characters: "각a" is "媛갵"
    # there. UTF-8 is tried first.
    "utf8_that_is_also_cp949": Good(aiken(("각a", ("x", "y", "z", "w"))).encode(),
                                    (("각a", ("x", "y", "z", "w")),)),
    "utf8_with_a_byte_order_mark": Good(b"\xef\xbb\xbf" + aiken(ONE, TWO).encode(), (ONE, TWO)),
    "cp949": Good(aiken(ONE, TWO).encode("cp949"), (ONE, TWO)),
    "cp949_crlf": Good(aiken(ONE, TWO, end="\r\n").encode("cp949"), (ONE, TWO)),
    "utf8_crlf": Good(aiken(ONE, TWO, end="\r\n", between="\r\n").encode(), (ONE, TWO)),
    "choices_with_a_full_stop": Good(aiken(ONE, TWO, mark=".").encode(), (ONE, TWO)),
    # Blanks at either end of a line are not its text; a tab may follow
    # the letter; blank lines are ignored wherever they stand.
    "blanks_around_the_texts": Good(
        b"\n\n  " + ONE[0].encode() + b"  \n\tA)\twhile\xeb\xac\xb8 \nB) switch\xeb\xac\xb8\n"
        b"C) do ~ while\xeb\xac\xb8\nD) for\xeb\xac\xb8\t\n\n\n",
        (ONE,)),
    "no_line_end_at_the_end": Good(aiken(ONE).encode().rstrip(b"\n"), (ONE,)),
    "a_question_of_three_lines_with_code": Good(aiken(CODE, TRUE_FALSE).encode(), (CODE, TRUE_FALSE)),
    "five_choices_in_cp949": Good(aiken(FIVE).encode("cp949"), (FIVE,)),
    "a_choice_holding_a_slash": Good(aiken(DIVISION).encode(), (DIVISION,)),
    # " / " as shown, once its tab is set out.
    "a_tab_before_a_slash": Good(aiken(("Q", ("a\t/ b", "c"))).encode(), (("Q", ("a\t/ b", "c")),)),
    "numbered_in_the_file": Good(aiken(("1. " + TWO[0], TWO[1])).encode(), (TWO,)),
    "one_question": Good(aiken(TWO).encode(), (TWO,)),
    "as_many_as_the_limit": Good(aiken(*MANY).encode(), MANY),
    "a_question_wider_than_80_columns": Good(aiken(WIDE).encode(), (WIDE,)),
    "a_line_at_the_limit": Good(aiken(AT_THE_LINE_LIMIT).encode(), (AT_THE_LINE_LIMIT,)),
    "a_file_at_the_limit": Good(AT_THE_FILE_LIMIT, (TWO,)),
}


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


# --- Bad files ----------------------------------------------------------------

class Bad(NamedTuple):
    data: bytes
    line: int  # 0: the file as a whole
    reason: str


ONE_CHOICE = "Q\nA) a\n"
FOUR = "A) a\nB) b\nC) c\nD) d\n"
KEY_REFUSED = ('an ANSWER line, which every examinee could read: ask the copy that '
               '"exam --copy key > copy" writes')
UTF16 = "UTF-16 text, as Notepad's \"Unicode\" saves it: save it as UTF-8 or ANSI"

BAD = {
    "empty": Bad(b"", 0, "no question in the file"),
    "blank_lines_only": Bad(b"\n \r\n\t\n", 0, "no question in the file"),
    "one_choice_then_a_blank_line": Bad((ONE_CHOICE + "\nQ2\n" + FOUR).encode(), 3,
                                        "a question needs two to five choices, A to E; "
                                        "this one has 1"),
    "one_choice_then_the_end": Bad(ONE_CHOICE.encode(), 2,
                                   "a question needs two to five choices, A to E; this one has 1"),
    "one_choice_then_an_answer": Bad(b"Q\nA) a\nANSWER: A\n", 3,
                                     "a question needs two to five choices, A to E; "
                                     "this one has 1"),
    "a_sixth_choice": Bad(("Q\n" + FOUR + "E) e\nF) f\n").encode(), 7,
                          "a question has five choices at most, A to E; this one has a sixth, F"),
    # The key, which every examinee could read, refused at its first ANSWER.
    "the_key": Bad(aiken(ONE, TWO, answer=True).encode(), 6, KEY_REFUSED),
    "the_key_in_cp949_crlf": Bad(aiken(FIVE, answer=True, end="\r\n").encode("cp949"), 7,
                                 KEY_REFUSED),
    "the_key_with_one_answer": Bad(aiken(ONE, TWO).encode() + b"ANSWER: A\n", 12, KEY_REFUSED),
    # The faults as written.
    "no_blank_after_the_letter": Bad(b"Q\nA)int\nB) b\n", 2,
                                     'no blank after "A)", which a choice needs'),
    "a_full_width_letter": Bad("Q\nＡ) a\nＢ) b\n".encode(), 2,
                               'a full-width "\uff21)" where "A)" should stand'),
    "a_full_width_parenthesis": Bad("Q\nA） a\nB） b\n".encode("cp949"), 2,
                                    'a full-width "A\uff09" where "A)" should stand'),
    "both_full_width": Bad("Q\nＡ） a\nＢ） b\n".encode(), 2,
                           'a full-width "\uff21\uff09" where "A)" should stand'),
    "a_full_width_letter_before_a_division": Bad("Q\nＡ) a / b\nB) b\n".encode("cp949"), 2,
                                                 'a full-width "\uff21)" where "A)" should stand'),
    "a_blank_before_the_parenthesis": Bad(b"Q\nA ) a\nB ) b\nANSWER: A\n", 2,
                                          '"A )" where "A)" should stand'),
    "a_blank_before_the_stop": Bad(b"Q\nA) a\nB . b\n", 3, '"B ." where "B)" should stand'),
    "numbered_choices": Bad(b"Q\n1) a\n2) b\n", 2, 'a choice numbered "1)" where "A)" should stand'),
    "circled_numbers": Bad("Q\n① a\n② b\n".encode(), 2,
                           'a choice numbered "\u2460" where "A)" should stand'),
    "answer_in_mixed_case": Bad(b"Q\nA) a\nB) b\nAnswer: B\n", 4,
                                '"Answer:" where "ANSWER:" should stand'),
    "answer_with_a_blank": Bad(b"Q\nA) a\nB) b\nANSWER : B\n", 4,
                               '"ANSWER :" where "ANSWER:" should stand'),
    "answer_in_korean": Bad("Q\nA) a\nB) b\n정답: B\n".encode(), 4,
                            '"정답:" where "ANSWER:" should stand'),
    "a_lone_cr_at_the_end": Bad(b"Q\nA) a\nB) b\r", 3,
                                "a control character, 0x0D, where text should be"),
    "choices_out_of_order": Bad(b"Q\nA) a\nC) c\nB) b\nD) d\n", 3, "choice C where B should stand"),
    "a_choice_with_a_small_letter": Bad(b"Q\nA) a\nb) b\nC) c\nD) d\n", 3,
                                        "choice b where B should stand"),
    "a_choice_with_no_text": Bad(b"Q\nA) a\nB)\nC) c\nD) d\n", 3, "choice B has no text"),
    "a_choice_with_no_question": Bad(("\n" + FOUR).encode(), 2,
                                     "a choice with no question before it"),
    "an_answer_with_no_question": Bad(("Q\n" + FOUR + "ANSWER: A\nANSWER: B\n").encode(), 7,
                                      "an ANSWER line with no question before it"),
    "an_answer_past_d": Bad(("Q\n" + FOUR + "ANSWER: E\n").encode(), 6,
                            "the ANSWER must be A, B, C or D"),
    "an_answer_past_b": Bad(b"Q\nA) a\nB) b\nANSWER: C\n", 4, "the ANSWER must be A or B"),
    "questions_without_answers_or_a_blank_line": Bad(("Q\n" + FOUR + "Q2\n" + FOUR).encode(), 6,
                                                     "a blank line or an ANSWER line must end "
                                                     "a question"),
    # 0xFF is a byte of neither; the fault is told where the later of the
    # two readings stopped.
    "neither_utf8_nor_cp949": Bad(("Q\n" + FOUR).encode() + b"\nQ2\xff\n", 7,
                                  "text that is neither UTF-8 nor CP949"),
    "a_cp949_code_with_no_character": Bad(("Q\n" + FOUR).encode() + b"\xc9\x41\n", 6,
                                          "text that is neither UTF-8 nor CP949"),
    # Notepad's "Unicode", which it offers beside UTF-8 and ANSI.
    "utf16_little_endian": Bad(b"\xff\xfe" + ("Q\n" + FOUR).encode("utf-16-le"), 1, UTF16),
    "utf16_big_endian": Bad(b"\xfe\xff" + ("Q\n" + FOUR).encode("utf-16-be"), 1, UTF16),
    "not_utf8_after_its_mark": Bad(b"\xef\xbb\xbfQ\n" + ONE[0].encode("cp949") + b"\n", 2,
                                   "text that is not UTF-8 after a UTF-8 mark"),
    "a_character_that_cp949_cannot_hold": Bad(("Q\nA) a\nB) \u0e01\nC) c\nD) d\n").encode(), 3,
                                              "U+0E01 is a character that CP949 cannot hold"),
    "a_character_beyond_the_first_plane": Bad("Q \U0001F600\n".encode() + FOUR.encode(), 1,
                                              "U+1F600 is a character that CP949 cannot hold"),
    "an_escape": Bad(("Q\n" + FOUR.replace("b", "\033[2J")).encode(), 3,
                     "a control character, 0x1B, where text should be"),
    "a_line_over_the_limit": Bad(("Q\n" + FOUR + "\n" + "x" * (LINE_MAX + 1) + "\n").encode(), 7,
                                 f"a line over {LINE_MAX} bytes"),
    "a_file_over_the_limit": Bad(AT_THE_FILE_LIMIT + b"\n", 0,
                                 f"the file is over {FILE_MAX} bytes"),
    "more_questions_than_the_limit": Bad(aiken(*MANY, TWO).encode(), 6 * QUESTIONS_MAX + 1,
                                         f"more than {QUESTIONS_MAX} questions"),
}


def refused(exe, d, path, status, message):
    """The file is refused with message and status; nothing on standard
    output, and Exam.txt as it was."""
    with open(os.path.join(d, "Exam.txt"), "wb") as f:
        f.write(OLD)
    before = sorted(os.listdir(d))
    r = run(exe, COMPLETE, d, ["-q", arg(exe, path)])
    assert (r.returncode, r.stdout) == (status, b"")
    assert r.stderr == message
    assert answer_file(d) == OLD
    assert sorted(os.listdir(d)) == before


@pytest.mark.parametrize("case", BAD.values(), ids=BAD.keys())
def test_bad_file(exe, scratch_dir, case):
    path = os.path.join(scratch_dir, "midterm.txt")
    with open(path, "wb") as f:
        f.write(case.data)
    where = arg(exe, path) + (f":{case.line}" if case.line else "")
    refused(exe, scratch_dir, path, EXIT_BAD_FILE, told(exe, f"exam: {where}: {case.reason}\n"))


# What a message quotes of a line reaches the instructor as written, whatever
# the file's encoding, on a terminal and in a pipe alike, in the locale's set.
QUOTED = {
    "circled_numbers": ("Q\n① a\n② b\n", 2, 'a choice numbered "①" where "A)" should stand'),
    "answer_in_korean": ("Q\nA) a\nB) b\n정답: B\n", 4, '"정답:" where "ANSWER:" should stand'),
    "a_full_width_letter": ("Q\nＡ) a / b\nＢ) b\n", 2,
                            'a full-width "Ａ)" where "A)" should stand'),
}


@pytest.mark.native
@pytest.mark.parametrize("shown", ["piped", "terminal"])
@pytest.mark.parametrize("locale", ["C.UTF-8", "ko_KR.EUC-KR"])
@pytest.mark.parametrize("encoding", ["utf-8", "cp949"])
@pytest.mark.parametrize("case", QUOTED.values(), ids=QUOTED.keys())
def test_a_quote_as_written(exe, scratch_dir, locales, case, encoding, locale, shown):
    text, line, reason = case
    path = os.path.join(scratch_dir, "q.txt")
    with open(path, "wb") as f:
        f.write(text.encode(encoding))
    env = dict(korean_env(locale, locales), TERM="dumb")
    message = f"exam: {path}:{line}: {reason}\n".encode(locale.split(".")[1])
    if shown == "piped":
        r = run(exe, COMPLETE, scratch_dir, ["-q", path], env=env)
        assert (r.returncode, r.stdout, r.stderr) == (EXIT_BAD_FILE, b"", message)
    else:
        out, status = run_on_pty([exe, "-q", path], scratch_dir, env, COMPLETE)
        assert (status, out) == (EXIT_BAD_FILE, message)
    assert not os.path.exists(os.path.join(scratch_dir, "Exam.txt"))


# A pipe named by a path is POSIX's: Wine opens a FIFO without waiting for
# its writer, as no Windows program meets one.
@pytest.mark.native
@pytest.mark.parametrize("case", [GOOD["a_file_at_the_limit"], BAD["a_file_over_the_limit"]],
                         ids=["at_the_limit", "one_byte_over"])
def test_a_file_read_through_a_pipe(exe, scratch_dir, case):
    """A pipe hands the file over a piece at a time: read to its end, the
    limit holds as for a plain file."""
    with fed_in_pieces(os.path.join(scratch_dir, "midterm.txt"), case.data) as path:
        if isinstance(case, Good):
            r = complete(exe, scratch_dir, ["-q", arg(exe, path)], len(case.questions))
            assert (r.returncode, r.stderr) == (0, b"")
            assert r.stdout == held(sheet_output(sheet_of(case.questions)))
            return
        refused(exe, scratch_dir, path, EXIT_BAD_FILE,
                told(exe, f"exam: {arg(exe, path)}: {case.reason}\n"))


# What cannot be read, and the system's reason: the C library's, and
# Windows' as Wine words it.
UNREADABLE = {
    "missing": ("No such file or directory", "File not found"),
    # Windows opens no directory as a file, and says no more than that.
    "a_directory": ("Is a directory", "Access denied"),
    "no_permission": ("Permission denied", None),
}


@pytest.mark.parametrize("what", UNREADABLE.keys())
def test_unreadable_file(exe, scratch_dir, what):
    posix, windows = UNREADABLE[what]
    why = windows if exe.endswith(".exe") else posix
    path = os.path.join(scratch_dir, "midterm.txt")
    if what == "a_directory":
        os.mkdir(path)
    elif what == "no_permission":
        if why is None or os.geteuid() == 0:
            pytest.skip("a file that its reader cannot read: not for root, nor under Wine")
        with open(path, "wb") as f:
            f.write(aiken(TWO).encode())
        os.chmod(path, 0)
    refused(exe, scratch_dir, path, EXIT_NO_FILE, told(exe, f"exam: {arg(exe, path)}: {why}\n"))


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
