"""A bad or unreadable question file refused by file and line before
anything is shown or written; what a message quotes of a line as the file
wrote it; the file's limit through a pipe."""

import os

import pytest

from harness import (COMPLETE, EXIT_BAD_FILE, EXIT_NO_FILE, answer_file, fed_in_pieces, held, run,
                     sheet_of, sheet_output, told)
from pty_terminal import korean_env, run_on_pty
from question_files import BAD, GOOD, OLD, TWO, Good, aiken, arg, complete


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
