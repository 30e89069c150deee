"""The command line: --help, --version and the faults of a command line,
each refused with the usage before anything is shown or written."""

import os
from typing import NamedTuple

import pytest

from harness import COMPLETE, EXIT_USAGE, USAGE, answer_file, run, told
from question_files import OLD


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
