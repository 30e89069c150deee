"""The command line and the question file: --help, --version, the faults
of a command line; a question file asked as the built-in sheet is, piped
and on a terminal; a bad or unreadable file refused before anything is
shown or written."""

import os
from typing import NamedTuple

import pytest

from harness import (COMPLETE, COMPLETED, COUNT, EXIT_BAD_FILE, EXIT_NO_FILE, EXIT_USAGE,
                     USAGE, answer_file, answer_lines, answers, environment, fed_in_pieces, held,
                     piped_output, run, sheet_of, sheet_output, told, typed, windows_path)
from pty_terminal import korean_env, run_on_pty

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "doc", "examples", "questions.txt")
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


def aiken(*questions, mark=")", answer=True, end="\n", between="\n"):
    """The questions in the Aiken format, as text."""
    out = []
    for text, choices in questions:
        lines = [text] + [f"{'ABCD'[i]}{mark} {c}" for i, c in enumerate(choices)]
        if answer:
            lines.append("ANSWER: B")
        out.append(end.join(lines) + end)
    return between.join(out)


class Good(NamedTuple):
    data: bytes
    questions: tuple  # (text, choices) as shown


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
    "without_answer_lines": Good(aiken(ONE, TWO, answer=False).encode(), (ONE, TWO)),
    # After its ANSWER line the next question may follow at once.
    "answer_lines_and_no_blank_line": Good(aiken(ONE, TWO, between="").encode(), (ONE, TWO)),
    # Blanks at either end of a line are not its text; a tab may follow
    # the letter; blank lines are ignored wherever they stand.
    "blanks_around_the_texts": Good(
        b"\n\n  " + ONE[0].encode() + b"  \n\tA)\twhile\xeb\xac\xb8 \nB) switch\xeb\xac\xb8\n"
        b"C) do ~ while\xeb\xac\xb8\nD) for\xeb\xac\xb8\t\n  ANSWER:   B  \n\n\n",
        (ONE,)),
    "no_line_end_at_the_end": Good(aiken(ONE, answer=False).encode().rstrip(b"\n"), (ONE,)),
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


THREE_CHOICES = "Q\nA) a\nB) b\nC) c\n"
FOUR = "A) a\nB) b\nC) c\nD) d\n"
UTF16 = "UTF-16 text, as Notepad's \"Unicode\" saves it: save it as UTF-8 or ANSI"

BAD = {
    "empty": Bad(b"", 0, "no question in the file"),
    "blank_lines_only": Bad(b"\n \r\n\t\n", 0, "no question in the file"),
    "three_choices_then_a_blank_line": Bad((THREE_CHOICES + "\nQ2\n" + FOUR).encode(), 5,
                                           "a question needs four choices, A to D; "
                                           "this one has 3"),
    "three_choices_then_the_end": Bad(THREE_CHOICES.encode(), 4,
                                      "a question needs four choices, A to D; this one has 3"),
    "three_choices_then_an_answer": Bad((THREE_CHOICES + "ANSWER: A\n").encode(), 5,
                                        "a question needs four choices, A to D; "
                                        "this one has 3"),
    "a_question_on_two_lines": Bad(("Q\nthe rest of it\n" + FOUR).encode(), 2,
                                   "a question needs four choices, A to D; this one has 0"),
    "a_fifth_choice": Bad(("Q\n" + FOUR + "E) e\n").encode(), 6,
                          "a question has four choices, A to D; this one has a fifth, E"),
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
    "a_tab_within_a_text": Bad(("Q\tR\n" + FOUR).encode(), 1,
                               "a control character, 0x09, where text should be"),
    "an_escape": Bad(("Q\n" + FOUR.replace("b", "\033[2J")).encode(), 3,
                     "a control character, 0x1B, where text should be"),
    "a_line_over_the_limit": Bad(("Q\n" + FOUR + "\n" + "x" * (LINE_MAX + 1) + "\n").encode(), 7,
                                 f"a line over {LINE_MAX} bytes"),
    "a_file_over_the_limit": Bad(AT_THE_FILE_LIMIT + b"\n", 0,
                                 f"the file is over {FILE_MAX} bytes"),
    "more_questions_than_the_limit": Bad(aiken(*MANY, TWO).encode(), 7 * QUESTIONS_MAX + 1,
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
    assert r.stderr == told(exe, f"exam: {arg(exe, path)}:16: a question needs four choices, "
                                 "A to D; this one has 1\n")
    assert answer_file(scratch_dir) == answer_lines(1, 2)
