"""The quiz in broken surroundings: outputs that fail, inputs that are
gone or huge, an answer file that cannot be written. Nothing may be lost:
the answer file ends with every accepted answer, and the process neither
hangs nor dies by a signal. Usage: surroundings.py EXECUTABLE"""

import os
import shutil
import subprocess
import sys
import time

from harness import (answer_lines, command, environment, piped_output, report, run, scratch,
                     warning)

FULL = b"y\n1\n2\n3\n"
failures = []


def check(name, errors):
    report(name, errors)
    failures.extend(errors)


def outcome(name, r_status, d, status, answers, seconds=None, limit=None):
    errors = []
    if r_status != status:
        errors.append(f"status {r_status}, expected {status}")
    path = os.path.join(d, "Exam.txt")
    got = open(path, "rb").read() if os.path.isfile(path) else None
    if got != answers:
        errors.append(f"Exam.txt {got!r}, expected {answers!r}")
    if limit is not None and seconds > limit:
        errors.append(f"took {seconds:.1f} s")
    check(name, errors)


def shell(exe, redirect, stdin, d):
    """Runs the program with a shell redirection such as >&- applied."""
    cmd = " ".join("'" + a + "'" for a in command(exe))
    return subprocess.run(["sh", "-c", f"exec {cmd} {redirect}"], input=stdin, cwd=d,
                          capture_output=True, timeout=60, env=environment())


def broken_outputs(exe):
    with scratch() as d, open("/dev/full", "wb") as full:
        r = subprocess.run(command(exe), input=FULL, cwd=d, stdout=full,
                           stderr=subprocess.PIPE, timeout=60, env=environment())
        outcome("stdout is /dev/full", r.returncode, d, 0, answer_lines(1, 2, 3))
    for name, redirect in (("stdout closed", ">&-"), ("stdout and stderr closed", ">&- 2>&-")):
        with scratch() as d:
            r = shell(exe, redirect, FULL, d)
            outcome(name, r.returncode, d, 0, answer_lines(1, 2, 3))
    with scratch() as d:
        r = shell(exe, ">&-", b"y\n1\n9\n", d)
        outcome("stdout closed, refused", r.returncode, d, 1, answer_lines(1))
    # The reader goes away before the text is written, or after some of it.
    for name, keep in (("reader gone at once", 0), ("reader gone after 10 bytes", 10)):
        with scratch() as d:
            p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 cwd=d, env=environment())
            if keep == 0:
                p.stdout.close()
            p.stdin.write(FULL)
            p.stdin.close()
            if keep:
                p.stdout.read(keep)
                p.stdout.close()
            outcome(name, p.wait(timeout=60), d, 0, answer_lines(1, 2, 3))


def gone_inputs(exe):
    with scratch() as d:
        r = shell(exe, "<&-", None, d)
        outcome("stdin closed", r.returncode, d, 0, None)
        if r.stdout != piped_output(0, declined=True):
            check("stdin closed shows the decline", [f"stdout {r.stdout!r}"])
    with scratch() as d, open("/dev/null", "rb") as null:
        r = run(exe, None, d, stdin=null)
        outcome("stdin is /dev/null", r.returncode, d, 0, None)


def long_inputs(exe):
    cases = [
        ("1 MiB of blanks before an answer", b"y\n" + b" " * (1 << 20) + b"2\n3\n4\n", 0, answer_lines(2, 3, 4)),
        ("100 000 empty lines", b"y\n" + b"\n" * 100000 + b"\r\n" * 50000 + b"1\n2\n3\n", 0, answer_lines(1, 2, 3)),
        ("a number of 10 000 digits", b"y\n" + b"9" * 10000 + b"\n1\n1\n", 1, b""),
        ("10 000 digits that would wrap to 1", b"y\n2\n" + b"0" * 9990 + b"4294967297\n", 1, answer_lines(2)),
    ]
    for name, stdin, status, answers in cases:
        with scratch() as d:
            started = time.monotonic()
            r = run(exe, stdin, d)
            outcome(name, r.returncode, d, status, answers, time.monotonic() - started, 20)


def unwritable_answer_file(exe):
    """A read-only directory, as a user the directory does not let write."""
    with scratch() as d:
        os.chmod(d, 0o755)
        prog = os.path.join(d, "bin")
        os.mkdir(prog)
        shutil.copy(exe, prog)
        work = os.path.join(d, "work")
        os.mkdir(work)
        os.chmod(work, 0o555)
        cmd = [os.path.join(prog, os.path.basename(exe))]
        if os.geteuid() == 0:
            cmd = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + cmd
        r = subprocess.run(cmd, input=FULL, cwd=work, capture_output=True, timeout=60,
                           env=environment())
        errors = []
        if r.returncode != 2:
            errors.append(f"status {r.returncode}, expected 2")
        if r.stderr != warning(exe, "Permission denied", "Access denied"):
            errors.append(f"stderr {r.stderr!r}")
        if r.stdout != piped_output(0):
            errors.append(f"stdout {r.stdout!r}: a question was shown")
        if os.listdir(work):
            errors.append(f"left {os.listdir(work)}")
        check("read-only directory", errors)


def answers_not_written(exe):
    """Answers that cannot reach Exam.txt are said, not hidden, at the end
    and at a refusal alike; a refusal with nothing to write stays quiet."""
    cases = [
        # name, input, status, stdout, whether stderr gives the reason
        ("Exam.txt on a full device", FULL, 2, piped_output(3), True),
        ("full device, refused at question 2", b"y\n1\n9\n", 2,
         piped_output(2, refused=True), True),
        ("full device, refused at question 1", b"y\n9\n", 1,
         piped_output(1, refused=True), False),
    ]
    for name, stdin, status, stdout, told in cases:
        with scratch() as d:
            os.symlink("/dev/full", os.path.join(d, "Exam.txt"))
            r = run(exe, stdin, d)
            errors = []
            if r.returncode != status:
                errors.append(f"status {r.returncode}, expected {status}")
            want = warning(exe, "No space left on device", "Disk full") if told else b""
            if r.stderr != want:
                errors.append(f"stderr {r.stderr!r}, expected {want!r}")
            if r.stdout != stdout:
                errors.append(f"stdout {r.stdout!r}")
            check(name, errors)


def main():
    exe = os.path.abspath(sys.argv[1])
    broken_outputs(exe)
    gone_inputs(exe)
    long_inputs(exe)
    answers_not_written(exe)
    if not exe.endswith(".exe"):
        unwritable_answer_file(exe)
    print("all ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
