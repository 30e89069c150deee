"""The quiz with piped input: exact standard output, exact Exam.txt, exit
status."""

import os
import subprocess
import time
from typing import NamedTuple, Optional

import pytest

from harness import (ANSWERS, COMPLETE, COMPLETED, COUNT, answer_file, answer_lines, answers,
                     assert_paused, command, environment, piped_output, reading_stdin, run,
                     scratch, timed_run, typed, warning)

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
    "complete": Case(b"y\n" + typed(*answers(2)), answer_lines(*answers(2)), 0),
    # "--" ends the options, and none is no argument.
    "complete_after_end_of_options": Case(COMPLETE, COMPLETED, 0, args=("--",)),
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
    # What only begins ㅛ, or follows it, declines as any other reply.
    "decline_hangul_y_after_blank": Case(" ㅛ\n".encode("cp949") + typed(*ANSWERS), OLD, 0,
                                         shown=0, declined=True, before=OLD),
    "decline_lead_byte_alone": Case(b"\xa4\n" + typed(*ANSWERS), None, 0, shown=0,
                                    declined=True),
    "decline_lead_byte_at_end_of_input": Case(b"\xa4", None, 0, shown=0, declined=True),
    "decline_other_jamo_cp949": Case("ㅜ\n".encode("cp949"), None, 0, shown=0, declined=True),
    "decline_other_jamo_utf_8": Case("ㅜ\n".encode(), None, 0, shown=0, declined=True),
    "decline_utf_8_cut_short": Case(b"\xe3\x85\n" + typed(*ANSWERS), None, 0, shown=0,
                                    declined=True),
    "decline_utf_8_at_end_of_input": Case(b"\xe3\x85", None, 0, shown=0, declined=True),
    "decline_forms_mixed_cp949_first": Case(b"\xa4\x85\x9b\n", None, 0, shown=0,
                                            declined=True),
    "decline_forms_mixed_utf_8_first": Case(b"\xe3\xcb\n", None, 0, shown=0, declined=True),
    "decline_ctrl_z_inside_hangul_y": Case(b"\xe3\x1a\x85\x9b\n", None, 0, shown=0,
                                           declined=True),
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


# ㅛ, which the Y key types in Hangul mode, in the two forms a reply brings.
HANGUL_Y = {"cp949": "ㅛ".encode("cp949"), "utf_8": "ㅛ".encode()}

# Runs begun with y, and what follows the y in each.
BEGUN_WITH_Y = {
    "alone_on_its_line": COMPLETE,
    "then_the_first_answer": b"y3\n" + typed(*answers(3)[1:]),
    "then_crlf": b"y\r\n" + typed(*ANSWERS, end=b"\r\n"),
    "then_a_letter_refused": b"yes\n",
    "then_end_of_input": b"y",
}


@pytest.mark.parametrize("form", HANGUL_Y.values(), ids=HANGUL_Y.keys())
@pytest.mark.parametrize("with_y", BEGUN_WITH_Y.values(), ids=BEGUN_WITH_Y.keys())
def test_hangul_y_starts_as_y(exe, with_y, form):
    """A reply that begins with ㅛ, in either form, is the same run as the
    one begun with y: the rest of its line stays for question 1."""
    with scratch() as d_y, scratch() as d_hangul:
        y = run(exe, with_y, d_y)
        hangul = run(exe, form + with_y[1:], d_hangul)
        assert answer_file(d_y) is not None, "the run begun with y did not start"
        assert hangul.returncode == y.returncode
        assert hangul.stdout == y.stdout
        assert hangul.stderr == y.stderr == b""
        assert answer_file(d_hangul) == answer_file(d_y)


# The first bytes of ㅛ in each form, in a write that ends there.
BEGUN = {"cp949_lead_byte": b"\xa4", "utf_8_lead_byte": b"\xe3", "utf_8_two_bytes": b"\xe3\x85"}


@pytest.mark.parametrize("begun", BEGUN.values(), ids=BEGUN.keys())
def test_a_character_begun_is_not_waited_for(exe, scratch_dir, spawn, begun):
    """A reply that begins as ㅛ does, in a write that ends before the rest
    and a pipe that stays open, declines after the pause as any other
    reply: nothing waits for the rest of the character."""
    started = time.monotonic()
    p = spawn(command(exe), stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=scratch_dir,
              env=environment())
    p.stdin.write(begun)
    p.stdin.flush()
    try:
        status = p.wait(timeout=30)
    except subprocess.TimeoutExpired:
        pytest.fail("still waiting for input after the first bytes of the reply")
    took = time.monotonic() - started
    assert status == 0
    assert p.stdout.read() == piped_output(0, declined=True)
    assert answer_file(scratch_dir) is None
    assert_paused(took)
