"""The quiz with piped input: exact standard output, exact Exam.txt, exit
status."""

import os
import subprocess
import time
from typing import NamedTuple, Optional

import pytest

from harness import (ANSWERS, COMPLETE, COMPLETED, COUNT, answer_file, answer_lines, answers,
                     assert_paused, command, environment, piped_output, reading_stdin, run,
                     timed_run, typed, warning)

OLD = b"earlier answers\r\n"


class Case(NamedTuple):
    stdin: bytes
    exam_txt: Optional[bytes]  # after the run; None: there is none
    status: int
    shown: int = COUNT  # questions shown
    refused: bool = False
    declined: bool = False
    before: Optional[bytes] = None  # Exam.txt before the run; None: there is none
    args: tuple = ()


# All but the last answer, typed plainly: for a case about the last one.
BEFORE_LAST = b"y\n" + typed(*ANSWERS[:-1])


# Signs and leading zeros, each form in turn.
SIGNED = (b"+%d\n", b"0%d\n", b"0" * 21 + b"%d\n")

CASES = {
    "complete": Case(b"y\n" + typed(*answers(2)), answer_lines(*answers(2)), 0,
                     args=("--help", "Other.txt")),
    "complete_crlf_upper_y": Case(b"Y\r\n" + typed(*answers(4), end=b"\r\n"),
                                  answer_lines(*answers(4)), 0, before=OLD),
    "last_answer_at_end_of_input": Case(COMPLETE[:-1], COMPLETED, 0),
    "blank_lines_skipped": Case(b"y\n\n\n\n" + b"\n\n  \t".join(b"%d" % a for a in answers(2))
                                + b"\n", answer_lines(*answers(2)), 0),
    "one_line_answers_all": Case(b"y\n" + b" ".join(b"%d" % a for a in ANSWERS) + b"\n",
                                 COMPLETED, 0),
    "reply_y3_answers_first": Case(b"y3\n" + typed(*answers(3)[1:]), answer_lines(*answers(3)), 0),
    "leftover_after_last_is_ignored": Case(BEFORE_LAST + b"4x\n",
                                           answer_lines(*ANSWERS[:-1], 4), 0),
    # Declines: nothing is written and an old file is kept.
    "decline_n": Case(b"n\n", OLD, 0, shown=0, declined=True, before=OLD),
    "decline_upper_n": Case(b"N\n", None, 0, shown=0, declined=True),
    "decline_enter": Case(b"\n", OLD, 0, shown=0, declined=True, before=OLD),
    "decline_blank_before_y": Case(b" y\n", None, 0, shown=0, declined=True),
    "decline_digit": Case(b"1\n2\n3\n4\n", None, 0, shown=0, declined=True),
    "decline_hangul": Case("예\n".encode("cp949"), OLD, 0, shown=0, declined=True, before=OLD),
    "decline_at_end_of_input": Case(b"", OLD, 0, shown=0, declined=True, before=OLD),
    "decline_ctrl_z": Case(b"\x1ay\n", None, 0, shown=0, declined=True),
    # Refusals: the answers before stay, the status is 1.
    "refuse_zero": Case(b"y\n0\n", b"", 1, shown=1, refused=True, before=OLD),
    "refuse_five_at_2": Case(b"y\n1\n5\n", b"1 \r\n", 1, shown=2, refused=True),
    "refuse_negative_at_the_last": Case(BEFORE_LAST + b"-1\n", answer_lines(*ANSWERS[:-1]), 1,
                                        refused=True),
    "refuse_letter": Case(b"y\na\n", b"", 1, shown=1, refused=True),
    "refuse_yes": Case(b"yes\n", b"", 1, shown=1, refused=True),
    "refuse_leftover_x": Case(b"y\n4x\n", b"4 \r\n", 1, shown=2, refused=True),
    "refuse_point": Case(b"y\n2.5\n", b"2 \r\n", 1, shown=2, refused=True),
    "refuse_sign_alone": Case(b"y\n-\n3\n", b"", 1, shown=1, refused=True),
    "refuse_end_of_input": Case(b"y\n", b"", 1, shown=1, refused=True),
    "refuse_after_ctrl_z": Case(b"y\n2\x1a3\n", b"2 \r\n", 1, shown=2, refused=True),
    "refuse_2_to_32_plus_1": Case(b"y\n4294967297\n", b"", 1, shown=1, refused=True),
    "refuse_long_number": Case(b"y\n1\n" + b"9" * 40 + b"3\n3\n", b"1 \r\n", 1, shown=2,
                               refused=True),
}


@pytest.mark.parametrize("case", CASES.values(), ids=CASES.keys())
def test_piped(exe, scratch_dir, case):
    path = os.path.join(scratch_dir, "Exam.txt")
    if case.before is not None:
        with open(path, "wb") as f:
            f.write(case.before)
    r, took, since_read, asleep = timed_run(exe, case.stdin, scratch_dir, case.args)
    assert r.returncode == case.status
    assert r.stdout == piped_output(case.shown, case.refused, case.declined)
    assert r.stderr == b""
    assert answer_file(scratch_dir) == case.exam_txt
    if case.declined:
        assert_paused(took, since_read, asleep=asleep)
    assert sorted(os.listdir(scratch_dir)) in ([], ["Exam.txt"])


def test_answer_file_is_a_directory(exe, scratch_dir):
    """Exam.txt cannot be made: said before any question, the directory kept."""
    path = os.path.join(scratch_dir, "Exam.txt")
    os.mkdir(path)
    r = run(exe, COMPLETE, scratch_dir)
    assert r.returncode == 2
    assert os.path.isdir(path)
    assert r.stderr == warning(exe, "Is a directory", "Access denied")
    assert r.stdout == piped_output(0)


def test_output_held_until_the_end(exe, scratch_dir, spawn):
    """Output to a file, and the answers, are written when the quiz ends,
    not while it waits at a question."""
    out_path = os.path.join(scratch_dir, "out")
    exam_txt = os.path.join(scratch_dir, "Exam.txt")
    with open(out_path, "wb") as out:
        p = spawn(command(exe), stdin=subprocess.PIPE, stdout=out, cwd=scratch_dir,
                  env=environment())
    p.stdin.write(b"y\n" + typed(*answers(2)[:1]))
    p.stdin.flush()
    deadline = time.monotonic() + 30
    while not os.path.exists(exam_txt) and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(0.5)  # question 2 waits for its answer by now
    assert os.path.getsize(out_path) == 0, "written before the end"
    assert answer_file(scratch_dir) == b"", "Exam.txt missing or not empty while it waits"
    p.stdin.write(typed(*answers(2)[1:]))
    p.stdin.close()
    assert p.wait(timeout=60) == 0
    with open(out_path, "rb") as f:
        assert f.read() == piped_output(COUNT)
    assert answer_file(scratch_dir) == answer_lines(*answers(2))


def reading(exe, pid):
    """True while the process sleeps in a read of its standard input; for
    a .exe, whose Wine process shows its own calls, or where the call
    cannot be read, after a pause."""
    now = None if exe.endswith(".exe") else reading_stdin(pid)
    if now is None:
        time.sleep(0.5)
        return True
    return now


def test_lines_ended_by_cr_alone_in_later_writes(exe, scratch_dir, spawn):
    """Each write read on its own after longer ones: what a longer read
    left past the data is not their line end."""
    p = spawn(command(exe), stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=scratch_dir,
              env=environment())
    for data in (b"y\n\n\n\n", typed(*ANSWERS[:1], end=b"\r"), typed(*ANSWERS[1:], end=b"\r")):
        deadline = time.monotonic() + 30
        while not reading(exe, p.pid) and time.monotonic() < deadline:
            time.sleep(0.005)
        p.stdin.write(data)
        p.stdin.flush()
    out, _ = p.communicate(timeout=60)
    assert p.returncode == 0
    assert out == piped_output(COUNT)
    assert answer_file(scratch_dir) == COMPLETED
