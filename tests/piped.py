"""The quiz with piped input: exact standard output, exact Exam.txt, exit
status. Usage: piped.py EXECUTABLE (a .exe runs under Wine)."""

import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from harness import (answer_file, answer_lines, command, environment, piped_output,
                     reading_stdin, report, run, scratch, summary, warning)

OLD = b"earlier answers\r\n"

# name, input, Exam.txt before (None: absent, "dir": a directory),
# then what is expected: shown questions, refused?, declined?, Exam.txt
# after (None: absent), status.
CASES = [
    ("complete", b"y\n2\n3\n3\n", None, 3, False, False, answer_lines(2, 3, 3), 0),
    ("complete_crlf_upper_y", b"Y\r\n1\r\n4\r\n2\r\n", OLD, 3, False, False, answer_lines(1, 4, 2), 0),
    ("last_answer_at_end_of_input", b"y\n1\n2\n3", None, 3, False, False, answer_lines(1, 2, 3), 0),
    ("blank_lines_skipped", b"y\n\n\n\n2\n\n3\n  \t4\n", None, 3, False, False, answer_lines(2, 3, 4), 0),
    ("one_line_answers_all", b"y\n1 2 3\n", None, 3, False, False, answer_lines(1, 2, 3), 0),
    ("reply_y3_answers_first", b"y3\n2\n1\n", None, 3, False, False, answer_lines(3, 2, 1), 0),
    ("signs_and_zeros", b"y\n+3\n03\n0000000000000000000004\n", None, 3, False, False, answer_lines(3, 3, 4), 0),
    ("leftover_after_last_is_ignored", b"y\n1\n2\n4x\n", None, 3, False, False, answer_lines(1, 2, 4), 0),
    # Declines: nothing is written and an old file is kept.
    ("decline_n", b"n\n", OLD, 0, False, True, OLD, 0),
    ("decline_upper_n", b"N\n", None, 0, False, True, None, 0),
    ("decline_enter", b"\n", OLD, 0, False, True, OLD, 0),
    ("decline_blank_before_y", b" y\n", None, 0, False, True, None, 0),
    ("decline_digit", b"1\n2\n3\n4\n", None, 0, False, True, None, 0),
    ("decline_hangul", "예\n".encode("cp949"), OLD, 0, False, True, OLD, 0),
    ("decline_at_end_of_input", b"", OLD, 0, False, True, OLD, 0),
    ("decline_ctrl_z", b"\x1ay\n", None, 0, False, True, None, 0),
    # Refusals: the answers before stay, the status is 1.
    ("refuse_zero", b"y\n0\n", OLD, 1, True, False, b"", 1),
    ("refuse_five_at_2", b"y\n1\n5\n", None, 2, True, False, answer_lines(1), 1),
    ("refuse_negative_at_3", b"y\n1\n2\n-1\n", None, 3, True, False, answer_lines(1, 2), 1),
    ("refuse_letter", b"y\na\n", None, 1, True, False, b"", 1),
    ("refuse_yes", b"yes\n", None, 1, True, False, b"", 1),
    ("refuse_leftover_x", b"y\n4x\n", None, 2, True, False, answer_lines(4), 1),
    ("refuse_point", b"y\n2.5\n", None, 2, True, False, answer_lines(2), 1),
    ("refuse_sign_alone", b"y\n-\n3\n", None, 1, True, False, b"", 1),
    ("refuse_end_of_input", b"y\n", None, 1, True, False, b"", 1),
    ("refuse_after_ctrl_z", b"y\n2\x1a3\n", None, 2, True, False, answer_lines(2), 1),
    ("refuse_2_to_32_plus_1", b"y\n4294967297\n", None, 1, True, False, b"", 1),
    ("refuse_long_number", b"y\n1\n" + b"9" * 40 + b"3\n3\n", None, 2, True, False, answer_lines(1), 1),
    # An answer file that cannot be written: before any question.
    ("answer_file_is_directory", b"y\n1\n2\n3\n", "dir", 0, False, False, "dir", 2),
]


def check(exe, case):
    name, stdin, before, shown, refused, declined, after, status = case
    errors = []
    with scratch() as d:
        path = os.path.join(d, "Exam.txt")
        if before == "dir":
            os.mkdir(path)
        elif before is not None:
            with open(path, "wb") as f:
                f.write(before)
        args = ["--help", "Other.txt"] if name == "complete" else []
        started = time.monotonic()
        r = run(exe, stdin, d, args)
        took = time.monotonic() - started

        if r.returncode != status:
            errors.append(f"status {r.returncode}, expected {status}")
        if before == "dir":
            if not os.path.isdir(path):
                errors.append("Exam.txt directory was replaced")
            if r.stderr != warning(exe, "Is a directory", "Access denied"):
                errors.append(f"stderr {r.stderr!r}")
            if r.stdout != piped_output(0):
                errors.append(f"stdout {r.stdout!r}")
            return name, errors
        want = piped_output(shown, refused, declined)
        if r.stdout != want:
            errors.append(f"stdout\n  got  {r.stdout!r}\n  want {want!r}")
        if r.stderr not in (b"",):
            errors.append(f"stderr {r.stderr!r}")
        got = open(path, "rb").read() if os.path.exists(path) else None
        if got != after:
            errors.append(f"Exam.txt {got!r}, expected {after!r}")
        if declined and took < 1.45:
            errors.append(f"decline ended after {took:.2f} s, before its pause")
        entries = sorted(os.listdir(d))
        if entries not in ([], ["Exam.txt"]):
            errors.append(f"left {entries}")
    return name, errors


def held_until_the_end(exe):
    """Output to a file, and the answers, are written when the quiz ends,
    not while it waits at a question."""
    errors = []
    with scratch() as d:
        out_path = os.path.join(d, "out")
        with open(out_path, "wb") as out:
            p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=out, cwd=d,
                                 env=environment())
            p.stdin.write(b"y\n2\n")
            p.stdin.flush()
            answers = os.path.join(d, "Exam.txt")
            deadline = time.monotonic() + 30
            while not os.path.exists(answers) and time.monotonic() < deadline:
                time.sleep(0.05)
            time.sleep(0.5)  # question 2 waits for its answer by now
            if os.path.getsize(out_path) != 0:
                errors.append(f"{os.path.getsize(out_path)} bytes written before the end")
            if not os.path.exists(answers) or os.path.getsize(answers) != 0:
                errors.append("Exam.txt missing or not empty while the quiz waits")
            p.stdin.write(b"3\n4\n")
            p.stdin.close()
            status = p.wait(timeout=60)
        if status != 0:
            errors.append(f"status {status}")
        if open(out_path, "rb").read() != piped_output(3):
            errors.append("output at the end is not the whole text")
        if open(answers, "rb").read() != answer_lines(2, 3, 4):
            errors.append("Exam.txt wrong at the end")
    return report("output held until the end", errors)


def reading(exe, pid):
    """True while the process sleeps in a read of its standard input; for
    a .exe, whose Wine process shows its own calls, or where the call
    cannot be read, after a pause."""
    now = None if exe.endswith(".exe") else reading_stdin(pid)
    if now is None:
        time.sleep(0.5)
        return True
    return now


def lines_in_later_writes(exe):
    """Lines ended by a CR alone, each write read on its own after longer
    ones: what a longer read left past the data is not their line end."""
    errors = []
    with scratch() as d:
        p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             cwd=d, env=environment())
        for data in (b"y\n\n\n\n", b"1\r", b"2\r3\r"):
            deadline = time.monotonic() + 30
            while not reading(exe, p.pid) and time.monotonic() < deadline:
                time.sleep(0.005)
            p.stdin.write(data)
            p.stdin.flush()
        out, _ = p.communicate(timeout=60)
        if p.returncode != 0:
            errors.append(f"status {p.returncode}")
        if out != piped_output(3):
            errors.append(f"stdout {out!r}")
        if answer_file(d) != answer_lines(1, 2, 3):
            errors.append(f"Exam.txt {answer_file(d)!r}")
    return report("lines ended by CR alone, in later writes", errors)


def main():
    exe = os.path.abspath(sys.argv[1])
    failed = not held_until_the_end(exe)
    failed += not lines_in_later_writes(exe)
    with ThreadPoolExecutor(max_workers=4) as pool:
        for name, errors in pool.map(lambda c: check(exe, c), CASES):
            failed += not report(name, errors)
    return summary(len(CASES) + 2 - failed, failed)


if __name__ == "__main__":
    sys.exit(main())
