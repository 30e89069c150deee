"""The quiz in broken surroundings: outputs that fail, inputs that are
gone or huge, an answer file that cannot be written. Nothing may be lost:
the answer file ends with every accepted answer, and the process neither
hangs nor dies by a signal."""

import os
import shutil
import subprocess
import time

import pytest

from harness import (ANSWERS, COMPLETE, COMPLETED, COUNT, answer_file, answer_lines, answers,
                     assert_took, command, environment, piped_output, run, typed, warning)


def shell(exe, redirect, stdin, d):
    """Runs the program with a shell redirection such as >&- applied."""
    cmd = " ".join("'" + a + "'" for a in command(exe))
    return subprocess.run(["sh", "-c", f"exec {cmd} {redirect}"], input=stdin, cwd=d,
                          capture_output=True, timeout=60, env=environment())


def test_stdout_is_dev_full(exe, scratch_dir):
    with open("/dev/full", "wb") as full:
        r = subprocess.run(command(exe), input=COMPLETE, cwd=scratch_dir, stdout=full,
                           stderr=subprocess.PIPE, timeout=60, env=environment())
    assert r.returncode == 0
    assert answer_file(scratch_dir) == COMPLETED


CLOSED = {
    "stdout_closed": (">&-", COMPLETE, 0, COMPLETED),
    "stdout_and_stderr_closed": (">&- 2>&-", COMPLETE, 0, COMPLETED),
    "stdout_closed_refused": (">&-", b"y\n1\n9\n", 1, b"1 \r\n"),
}


@pytest.mark.parametrize("redirect, stdin, status, exam_txt", CLOSED.values(), ids=CLOSED.keys())
def test_closed_output(exe, scratch_dir, redirect, stdin, status, exam_txt):
    r = shell(exe, redirect, stdin, scratch_dir)
    assert r.returncode == status
    assert answer_file(scratch_dir) == exam_txt


@pytest.mark.parametrize("keep", [0, 10], ids=["reader_gone_at_once", "reader_gone_after_10_bytes"])
def test_reader_gone(exe, scratch_dir, spawn, keep):
    """The reader goes away before the text is written, or after some of it."""
    p = spawn(command(exe), stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=scratch_dir,
              env=environment())
    if keep == 0:
        p.stdout.close()
    p.stdin.write(COMPLETE)
    p.stdin.close()
    if keep:
        p.stdout.read(keep)
        p.stdout.close()
    assert p.wait(timeout=60) == 0
    assert answer_file(scratch_dir) == COMPLETED


def test_stdin_closed(exe, scratch_dir):
    r = shell(exe, "<&-", None, scratch_dir)
    assert r.returncode == 0
    assert answer_file(scratch_dir) is None
    assert r.stdout == piped_output(0, declined=True)


def test_stdin_is_dev_null(exe, scratch_dir):
    with open("/dev/null", "rb") as null:
        r = run(exe, None, scratch_dir, stdin=null)
    assert r.returncode == 0
    assert answer_file(scratch_dir) is None


LONG = {
    "1_mib_of_blanks_before_an_answer": (b"y\n" + b" " * (1 << 20) + typed(*answers(2)), 0,
                                         answer_lines(*answers(2))),
    "100_000_empty_lines": (b"y\n" + b"\n" * 100000 + b"\r\n" * 50000 + typed(*ANSWERS), 0,
                            COMPLETED),
    "a_number_of_10_000_digits": (b"y\n" + b"9" * 10000 + b"\n1\n1\n", 1, b""),
    "10_000_digits_that_would_wrap_to_1": (b"y\n2\n" + b"0" * 9990 + b"4294967297\n", 1,
                                           b"2 \r\n"),
}


@pytest.mark.parametrize("stdin, status, exam_txt", LONG.values(), ids=LONG.keys())
def test_long_input(exe, scratch_dir, stdin, status, exam_txt):
    started = time.monotonic()
    r = run(exe, stdin, scratch_dir)
    took = time.monotonic() - started
    assert r.returncode == status
    assert answer_file(scratch_dir) == exam_txt
    # A run takes well under a second natively, and Wine on a busy machine
    # has taken 28 s; reading that goes over the input again for each byte
    # or line would take far longer on these.
    assert_took(took, 50, "the run", "reading that grows with the square of the input")


@pytest.mark.native
def test_read_only_directory(exe, scratch_dir):
    """A directory the user may not write in, as a user it does not let."""
    os.chmod(scratch_dir, 0o755)
    prog = os.path.join(scratch_dir, "bin")
    os.mkdir(prog)
    shutil.copy(exe, prog)
    work = os.path.join(scratch_dir, "work")
    os.mkdir(work)
    os.chmod(work, 0o555)
    cmd = [os.path.join(prog, os.path.basename(exe))]
    if os.geteuid() == 0:
        cmd = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + cmd
    r = subprocess.run(cmd, input=COMPLETE, cwd=work, capture_output=True, timeout=60,
                       env=environment())
    assert r.returncode == 2
    assert r.stderr == warning(exe, "Permission denied", "Access denied")
    assert r.stdout == piped_output(0), "a question was shown"
    assert os.listdir(work) == []


# Answers that cannot reach Exam.txt are said, not hidden, at the end and
# at a refusal alike; a refusal with nothing to write stays quiet.
FULL_DEVICE = {
    "exam_txt_on_a_full_device": (COMPLETE, 2, piped_output(COUNT), True),
    "full_device_refused_at_question_2": (b"y\n1\n9\n", 2, piped_output(2, refused=True), True),
    "full_device_refused_at_question_1": (b"y\n9\n", 1, piped_output(1, refused=True), False),
}


@pytest.mark.parametrize("stdin, status, stdout, told", FULL_DEVICE.values(),
                         ids=FULL_DEVICE.keys())
def test_answers_not_written(exe, scratch_dir, stdin, status, stdout, told):
    os.symlink("/dev/full", os.path.join(scratch_dir, "Exam.txt"))
    r = run(exe, stdin, scratch_dir)
    assert r.returncode == status
    assert r.stderr == (warning(exe, "No space left on device", "Disk full") if told else b"")
    assert r.stdout == stdout
