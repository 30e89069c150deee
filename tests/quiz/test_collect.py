"""exam --answers DIR: each examinee's answers in the class's folder, in a
new file named for the login name the system runs the quiz under, or with
--student-number for a number typed after the start prompt; a second start
beside the first, never over it; a folder that takes no file said before
the first question. Piped and on a terminal; under Wine, a folder whose
name holds Hangul and a blank."""

import csv
import io
import os
import pwd
import stat
import subprocess

import pytest

from harness import (ANSWERS_UNSAVED, COMPLETE, COMPLETED, COUNT, EXIT_NO_FOLDER, EXIT_REFUSED,
                     STUDENT_NUMBER_PROMPT, STUDENT_NUMBER_WRONG, CLOSING_WORD, answer_lines,
                     answers, command, environment, held, intro, piped_output, question, run,
                     told_text, typed)
from pty_terminal import korean_env, run_on_pty

# The account the tests run as, as the system has it; Wine's is the same.
LOGIN = pwd.getpwuid(os.getuid()).pw_name


def files(d):
    """Every file in d and its bytes."""
    return {n: open(os.path.join(d, n), "rb").read() for n in sorted(os.listdir(d))}


def collect(exe, data, cwd, folder, *more, env=None):
    return run(exe, data, cwd, ("--answers", folder) + more, env=env)


@pytest.fixture
def box(scratch_dir):
    """The class's folder, beside the folder the quiz starts in."""
    os.mkdir(os.path.join(scratch_dir, "box"))
    os.mkdir(os.path.join(scratch_dir, "here"))
    return os.path.join(scratch_dir, "box")


def here(box):
    return os.path.join(os.path.dirname(box), "here")


@pytest.mark.parametrize("form", ["apart", "joined", "trailing_slash"])
def test_saved_under_the_login_name(exe, box, form):
    """The quiz as without the option, its answers in the folder under the
    login name, not as Exam.txt where it started; nothing else written."""
    args = {"apart": ("--answers", box), "joined": (f"--answers={box}",),
            "trailing_slash": ("--answers", box + "/")}[form]
    old = os.umask(0)
    try:
        r = run(exe, b"y\n" + typed(*answers(2)), here(box), args)
    finally:
        os.umask(old)
    assert (r.returncode, r.stderr) == (0, b"")
    assert r.stdout == piped_output(COUNT)
    assert files(box) == {f"{LOGIN}.txt": answer_lines(*answers(2))}
    assert os.listdir(here(box)) == []
    if not exe.endswith(".exe"):
        # No permission for others, whatever the umask lets through.
        assert stat.S_IMODE(os.stat(os.path.join(box, f"{LOGIN}.txt")).st_mode) == 0o640


@pytest.mark.native
def test_the_environment_names_nobody(exe, box):
    """USER and LOGNAME are the examinee's to set: the file is named for
    the account all the same."""
    env = dict(environment(), USER="20269999", LOGNAME="20269999")
    r = collect(exe, COMPLETE, here(box), box, env=env)
    assert r.returncode == 0
    assert list(files(box)) == [f"{LOGIN}.txt"]


def test_a_second_start_keeps_the_first(exe, box):
    """Each start its own file, the first's bytes kept: a start cut short,
    then a complete one, then another; a declined start writes none."""
    first = collect(exe, b"y\n" + typed(2, 5), here(box), box)
    assert first.returncode == EXIT_REFUSED
    assert collect(exe, b"n\n", here(box), box).returncode == 0
    assert collect(exe, COMPLETE, here(box), box).returncode == 0
    assert collect(exe, b"y\n" + typed(*answers(3)), here(box), box).returncode == 0
    assert files(box) == {f"{LOGIN}.txt": answer_lines(2),
                          f"{LOGIN}-2.txt": COMPLETED,
                          f"{LOGIN}-3.txt": answer_lines(*answers(3))}


@pytest.mark.native
def test_never_opened_over_what_is_there(exe, box, scratch_dir):
    """A file, or a link that another examinee left under the name, is
    not opened: the answers go beside it and the link's target is kept."""
    target = os.path.join(scratch_dir, "target.txt")
    with open(target, "wb") as f:
        f.write(b"someone's\r\n")
    os.symlink(target, os.path.join(box, f"{LOGIN}.txt"))
    os.symlink(os.path.join(scratch_dir, "nowhere.txt"), os.path.join(box, f"{LOGIN}-2.txt"))
    r = collect(exe, COMPLETE, here(box), box)
    assert r.returncode == 0
    assert open(target, "rb").read() == b"someone's\r\n"
    assert not os.path.exists(os.path.join(scratch_dir, "nowhere.txt"))
    assert open(os.path.join(box, f"{LOGIN}-3.txt"), "rb").read() == COMPLETED


def unwritable(kind, box):
    """A folder that takes no file, and the reason the system gives, natively."""
    if kind == "missing":
        return os.path.join(box, "nosuch"), "No such file or directory"
    if kind == "a_file":
        path = os.path.join(box, "a_file")
        open(path, "wb").close()
        return path, "Not a directory"
    os.chmod(box, 0o555)
    return box, "Permission denied"


@pytest.mark.parametrize("kind", ["missing", "a_file", "read_only"])
def test_a_folder_that_takes_no_file(exe, box, kind):
    """Told before the first question, on the screen and with the path and
    the reason on standard error, with a status of its own; no question
    asked, no Exam.txt made instead."""
    if kind == "read_only" and (os.geteuid() == 0 or exe.endswith(".exe")):
        pytest.skip("the superuser, and Wine, write in a read-only folder")
    folder, why = unwritable(kind, box)
    try:
        r = collect(exe, COMPLETE, here(box), folder)
    finally:
        os.chmod(box, 0o755)
    assert r.returncode == EXIT_NO_FOLDER
    assert r.stdout == held(intro() + ANSWERS_UNSAVED + "\n")
    said = told_text(exe, r.stderr)
    name = os.path.join(folder, f"{LOGIN}.txt")
    if exe.endswith(".exe"):
        assert said.startswith("exam: ") and f"{LOGIN}.txt: " in said and said.count("\n") == 1
    else:
        assert said == f"exam: {name}: {why}\n"
    assert os.listdir(here(box)) == []


NUMBER = "20261234"


@pytest.mark.parametrize("typed_number, tries", [
    (b"20261234\n", 0),
    (b"  20261234 \r\n", 0),
    (b"123\n2026 1234\n2026123a\n1234567890123\n\n20261234\n", 5),
], ids=["plain", "blanks_around", "faults_then_good"])
def test_a_student_number(exe, box, typed_number, tries):
    """Asked after the start prompt, asked again until it is 4 to 12
    digits; the file named for it, the quiz then as ever."""
    r = collect(exe, b"y\n" + typed_number + typed(*answers(2)), here(box), box,
                "--student-number")
    assert (r.returncode, r.stderr) == (0, b"")
    asked = STUDENT_NUMBER_PROMPT + (STUDENT_NUMBER_WRONG + "\n" + STUDENT_NUMBER_PROMPT) * tries
    assert r.stdout == held(intro() + asked + "".join(question(n) for n in range(COUNT)))
    assert files(box) == {f"{NUMBER}.txt": answer_lines(*answers(2))}


def test_a_student_number_twice_and_none(exe, box):
    """A second start under one number keeps both; the end of input at
    the prompt ends the quiz with no file; the rest of the Y line is no
    number."""
    assert collect(exe, b"y\n" + NUMBER.encode() + b"\n" + typed(*answers(2)), here(box), box,
                   "--student-number").returncode == 0
    r = collect(exe, b"yes 20260000\n" + NUMBER.encode() + b"\n" + typed(*answers(3)), here(box),
                box, "--student-number")
    assert r.returncode == 0
    r = collect(exe, b"y\n", here(box), box, "--student-number")
    assert r.returncode == EXIT_REFUSED
    assert r.stdout == held(intro() + STUDENT_NUMBER_PROMPT + CLOSING_WORD + "\n")
    assert files(box) == {f"{NUMBER}.txt": answer_lines(*answers(2)),
                          f"{NUMBER}-2.txt": answer_lines(*answers(3))}


@pytest.mark.native
@pytest.mark.parametrize("locale, encoding", [("C.UTF-8", "utf-8"), ("ko_KR.CP949", "cp949")])
def test_on_a_terminal(exe, box, locales, locale, encoding):
    """Typed as a person does: a number with a slip mended by Backspace, a
    line begun again with Ctrl+U; the file then named, its bytes and
    permissions the quiz's."""
    env = dict(korean_env(locale, locales), TERM="dumb")
    keys = b"y\r" + b"99\x15" + b"2026x\x7f1234\r" + b"".join(b"%d\r" % a for a in answers(2))
    out, status = run_on_pty(command(exe) + ["--answers", box, "--student-number"], here(box),
                             env, keys)
    assert status == 0, out
    text = out.decode(encoding)
    assert STUDENT_NUMBER_PROMPT in text and STUDENT_NUMBER_WRONG not in text
    assert files(box) == {f"{NUMBER}.txt": answer_lines(*answers(2))}
    assert stat.S_IMODE(os.stat(os.path.join(box, f"{NUMBER}.txt")).st_mode) & 0o137 == 0


@pytest.mark.windows
def test_a_folder_in_hangul_with_a_blank(exe, scratch_dir):
    """Under Wine: the folder's name from the wide command line, Hangul and a
    blank in it, a Windows path; a second start beside the first."""
    folder = os.path.join(scratch_dir, "답안 모음")
    os.mkdir(folder)
    winpath = "Z:" + folder.replace("/", "\\")
    for data in (COMPLETE, b"y\n" + typed(*answers(2))):
        r = subprocess.run(command(exe) + ["--answers", winpath], input=data, cwd=scratch_dir,
                           capture_output=True, timeout=120, env=environment())
        assert (r.returncode, r.stderr) == (0, b"")
    assert files(folder) == {f"{LOGIN}.txt": COMPLETED,
                             f"{LOGIN}-2.txt": answer_lines(*answers(2))}
    r = subprocess.run(command(exe) + ["--answers", winpath, "--student-number"],
                       input=b"y\n" + NUMBER.encode() + b"\n" + COMPLETE[2:], cwd=scratch_dir,
                       capture_output=True, timeout=120, env=environment())
    assert (r.returncode, r.stderr) == (0, b"")
    assert files(folder)[f"{NUMBER}.txt"] == COMPLETED


# The key of the built-in sheet: 2, 3, 3 (tests/helpers/texts.py's ANSWERS start
# elsewhere); each examinee's number and what they typed.
KEY = ("반복문이 아닌 것\nA) while\nB) switch\nC) do\nD) for\nANSWER: B\n\n"
       "다른 것\nA) a\nB) *a\nC) &a\nD) &a[0]\nANSWER: C\n\n"
       "복사\nA) strlen\nB) strcpy\nC) strncpy\nD) strcat\nANSWER: C\n")
CLASS = [("20260001", (2, 3, 3)), ("20260002", (2, 1, 4)), ("20260003", (1, 3, 3)),
         ("20260004", (2, 3, 4)), ("20260005", (2, 5))]  # the last refused at question 2


def recorded(given):
    """The answers a file keeps, 0 from the one refused on."""
    kept = []
    for a in given:
        if not 1 <= a <= 4:
            break
        kept.append(a)
    return kept + [0] * (3 - len(kept))


def test_a_class_collected_and_marked(exe, box, scratch_dir):
    """Five examinees collected into one folder, then marked: a row for
    each, the right scores, and under each question the counts of the
    choices and of none add up to the class."""
    for number, typed_answers in CLASS:
        collect(exe, b"y\n" + number.encode() + b"\n" + typed(*typed_answers), here(box), box,
                "--student-number")
    key = os.path.join(scratch_dir, "key.txt")
    with open(key, "w", encoding="utf-8") as f:
        f.write(KEY)
    names = sorted(os.listdir(box))
    assert names == [f"{n}.txt" for n, _ in CLASS]
    r = subprocess.run(command(exe) + ["--csv", "--mark", key] + names, cwd=box,
                       capture_output=True, timeout=120, env=environment())
    assert (r.returncode, r.stderr) == (0, b"")
    rows = list(csv.reader(io.StringIO(r.stdout[3:].decode("utf-8"), newline="")))
    gap = rows.index([])
    students, summary = rows[1:gap], {row[0]: row[3:6] for row in rows[gap + 1:]}
    right = (2, 3, 3)
    assert [row[:3] for row in students] == [
        [f"{n}.txt", str(sum(a == k for a, k in zip(recorded(given), right))), "3"]
        for n, given in CLASS]
    assert summary["5 files"] == ["4", "3", "2"]
    assert summary["answer"] == ["2", "3", "3"]
    for q in range(3):
        counts = [int(summary[label][q]) for label in
                  ("chose 1", "chose 2", "chose 3", "chose 4", "no answer")]
        assert sum(counts) == len(CLASS)
        assert counts == [sum(recorded(g)[q] == c for _, g in CLASS) for c in (1, 2, 3, 4, 0)]
