"""exam --mark refusing: bad answer files named by file and line and left
out, the rest marked; a key without answers, or over the limit, and a
command line that cannot mark refused, nothing written."""

import os
import subprocess

import pytest

from answer_sheets import (BAD, KEY, KEY_LINES, NOT_AN_ANSWER, SHEETS, assert_table, csv_rows,
                           make_files, names, parse_csv, snapshot)
from harness import (EXIT_BAD_FILE, EXIT_LEFT_OUT, EXIT_NO_FILE, EXIT_USAGE, USAGE, command,
                     fed_in_pieces, told, told_text)


def test_bad_files_among_good_ones(exe, mark, scratch_dir):
    make_files(scratch_dir, SHEETS + [s for s, _, _ in BAD])
    os.mkdir(os.path.join(scratch_dir, "a_folder.txt"))
    # Each bad file before a good one, the first and the last bad.
    good = SHEETS[:]
    bad = [s.name for s, _, _ in BAD] + ["a_folder.txt", "missing.txt"]
    order = []
    for i, name in enumerate(bad):
        order.append(name)
        if good:
            order.append(good.pop(0).name)
    order += names(good)
    r = mark(scratch_dir, "--mark", "key.txt", *order)
    assert r.returncode == EXIT_LEFT_OUT, r.stderr
    said = told_text(exe, r.stderr).split("\n")
    assert said[-1] == ""
    expect = [f"exam: {s.name}:{line}: {why}" for s, line, why in BAD]
    assert said[:len(BAD)] == expect
    # The count once more, last.
    assert said[-2] == f"exam: {len(bad)} of {len(order)} answer files: left out, named above"
    assert len(said) == len(bad) + 2
    # The system's reasons, as it words them.
    assert said[len(BAD)].startswith("exam: a_folder.txt: ")
    assert said[len(BAD) + 1].startswith("exam: missing.txt: ")
    if not exe.endswith(".exe"):
        assert said[len(BAD):-2] == ["exam: a_folder.txt: Is a directory",
                                     "exam: missing.txt: No such file or directory"]
    # Every file given has its row where it was given, a left-out one
    # with why: the line and the reason, or the system's reason.
    why = {s.name: f"line {line}: {reason}" for s, line, reason in BAD}
    for name, line in zip(bad[len(BAD):], said[len(BAD):-2]):
        why[name] = line.removeprefix(f"exam: {name}: ")
    sheets = {s.name: s for s in SHEETS}
    rows = [sheets[n] if n in sheets else (n, why[n]) for n in order]
    assert_table(told_text(exe, r.stdout), rows)
    r = mark(scratch_dir, "--csv", "--mark", "key.txt", *order)
    assert r.returncode == EXIT_LEFT_OUT, r.stderr
    assert parse_csv(r.stdout) == csv_rows(rows)


# The count of files left out follows the rows, where it is seen once the
# table or the CSV has gone to a file: one file's word, and the many's.
@pytest.mark.parametrize("given, said", [
    (("five.txt",), "1 of 1 answer file"),
    (("five.txt", "missing.txt"), "2 of 2 answer files"),
], ids=["one_of_one", "two_of_two"])
def test_no_good_file(exe, run_env, scratch_dir, given, said):
    make_files(scratch_dir, [BAD[0][0]])
    # Both streams into one pipe, to see the order they were written in.
    r = subprocess.run(command(exe) + ["--csv", "--mark", "key.txt", *given], cwd=scratch_dir,
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=120, env=run_env)
    assert r.returncode == EXIT_LEFT_OUT
    last = told(exe, f"exam: {said}: left out, named above\n")
    assert r.stdout.endswith(b"no answer,,,0,0,0,\r\n" + last), r.stdout
    table = r.stdout.replace(last, b"")
    table = b"".join(line for line in table.splitlines(True) if not line.startswith(b"exam: "))
    rows = parse_csv(table)
    assert [r[:-1] for r in rows] == [r[:-1] for r in csv_rows([(n, "") for n in given])]
    assert rows[1][-1] == f"line 2: {NOT_AN_ANSWER}"


def without_answer(n):
    """KEY with the ANSWER line of question n taken out."""
    lines = KEY.split("\n")
    del lines[KEY_LINES[n] - 1 + 5]
    return "\n".join(lines)


AS_KEY = "read as the key (--mark's file): "


@pytest.mark.parametrize("key, status, said", [
    (without_answer(1), EXIT_BAD_FILE, f"key.txt:{KEY_LINES[1]}: {AS_KEY}"
     "a question without an ANSWER line, which marking needs"),
    (without_answer(0), EXIT_BAD_FILE, f"key.txt:{KEY_LINES[0]}: {AS_KEY}"
     "a question without an ANSWER line, which marking needs"),
    (KEY.replace("B) switch문\nC) do ~ while문\nD) for문\n", ""), EXIT_BAD_FILE, "key.txt:"),
    (None, EXIT_NO_FILE, f"key.txt: {AS_KEY}"),
], ids=["second_without_answer", "first_without_answer", "one_choice", "missing"])
def test_a_key_that_cannot_mark(mark, scratch_dir, key, status, said):
    make_files(scratch_dir, SHEETS, key if key is not None else KEY)
    if key is None:
        os.remove(os.path.join(scratch_dir, "key.txt"))
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    assert (r.returncode, r.stdout) == (status, b"")
    assert r.stderr.startswith(b"exam: " + said.encode()), r.stderr
    assert AS_KEY.encode() in r.stderr
    assert r.stderr.count(b"\n") == 1
    assert snapshot(scratch_dir) == before


@pytest.mark.parametrize("args", [
    ("--mark", "key.txt"),
    ("--csv",),
    ("--csv", "2026-007.txt"),
    ("--mark", "key.txt", "--questions", "key.txt", "2026-007.txt"),
    ("--mark",),
    ("--mark=", "2026-007.txt"),
    ("--csv", "--mark", "", "2026-007.txt"),
], ids=["no_answer_file", "csv_alone", "csv_without_mark", "with_questions", "no_key",
        "empty_key", "empty_key_apart"])
def test_a_command_line_that_cannot_mark(exe, mark, scratch_dir, args):
    make_files(scratch_dir, SHEETS[:1])
    before = snapshot(scratch_dir)
    r = mark(scratch_dir, *args)
    assert (r.returncode, r.stdout) == (EXIT_USAGE, b"")
    assert r.stderr.endswith(told(exe, USAGE))
    assert snapshot(scratch_dir) == before


# Blank lines pad the key to the file's limit, as they may any question file.
KEY_MAX = 65536
AT_THE_LIMIT = KEY.encode() + b"\n" * (KEY_MAX - len(KEY.encode()))


# A pipe named by a path is POSIX's: Wine opens a FIFO without waiting for
# its writer, as no Windows program meets one.
@pytest.mark.native
@pytest.mark.parametrize("key", [AT_THE_LIMIT, AT_THE_LIMIT + b"\n"],
                         ids=["at_the_limit", "one_byte_over"])
def test_a_key_read_through_a_pipe(exe, mark, scratch_dir, key):
    """A pipe hands the key over a piece at a time, as from <(cat key.txt):
    read to its end, the limit holds as for a plain file."""
    make_files(scratch_dir)
    os.remove(os.path.join(scratch_dir, "key.txt"))
    with fed_in_pieces(os.path.join(scratch_dir, "key.txt"), key):
        r = mark(scratch_dir, "--mark", "key.txt", *names(SHEETS))
    if len(key) == KEY_MAX:
        assert (r.returncode, r.stderr) == (0, b"")
        assert_table(told_text(exe, r.stdout), SHEETS)
        return
    assert (r.returncode, r.stdout) == (EXIT_BAD_FILE, b"")
    assert r.stderr == told(exe, f"exam: key.txt: {AS_KEY}the file is over {KEY_MAX} bytes\n")
