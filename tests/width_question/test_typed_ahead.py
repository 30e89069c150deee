"""Keys typed while the program asks the terminal how wide it draws a box
character reach the quiz exactly as they do where nothing is asked. The
same random keystrokes (lines, ends of input at a line's start and after
characters, Ctrl+V Ctrl+Z, a capital R, the erase, kill and word-erase
keys, lines left unended), spread over the first 3.5 s, past the prompt,
are typed to the program on a terminal that is asked and answers at a
random moment within the wait, or never, and on one whose entry has no
request: the same Exam.txt and the same status. A line begun before the
answer cannot be edited after it, as the README says, so before the
prompt the keys leave the editing keys and R out and end their line.
EXAM_TYPING_SEED repeats a run; each run prints the value it used.
EXAM_TYPING_SEQUENCES (300) and EXAM_TYPING_SECONDS (90) bound it."""

import fcntl
import os
import random
import select
import signal
import struct
import termios
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import answer_file, reading_stdin, scratch
from pty_terminal import compile_entry, korean_env, start_on_terminal, width_question

ASKED = "xterm-256color"
# The same terminal without the request: the same clear, nothing asked.
NOT_ASKED = "xterm-noask"
NOT_ASKED_ENTRY = f"{NOT_ASKED}|xterm-256color without the position request,\n\tu7@, use={ASKED},\n"
# How long the program waits for the answer (console/posix/probe.h); keys typed
# up to a while after the prompt count as typed before it.
PROBE_WAIT = 1.7
PROMPT_SLACK = 0.3
# Where the cursor was, then where the box character left it.
ANSWER = b"\033[12;1R\033[12;2R"

# What a key or a few keys put into the line, and those that edit it or,
# with the question's modes, end it.
KEYS = ([b"%d\n" % n for n in range(1, 5)] * 4
        + [b"0\n", b"5\n", b"\n", b" ", b"a", b"+", b"-", b"3", b"1 2", b"y", b"Y\n",
           b"\x04",  # Ctrl+D
           b"\x16\x1a"])  # Ctrl+V Ctrl+Z: the byte
EDITING = [b"\x7f",  # erase
           b"\x15",  # kill
           b"\x17",  # word erase
           b"R", b"yR"]
FIRST = [b"y\n"] * 5 + [b"Y", b"y", b"y1 2\n", b"n\n", b"\x04", b"\n"]


def keystrokes(rng):
    """When the terminal answers (None: never), and the keys, each group
    with its moment, over 3.5 s."""
    answer = rng.choice([None, rng.uniform(0, PROBE_WAIT - 0.2)])
    prompt = (PROBE_WAIT if answer is None else answer) + PROMPT_SLACK
    moments = sorted(rng.uniform(0, 3.5) for _ in range(rng.randint(1, 8)))
    bursts = []
    for i, at in enumerate(moments):
        before = at < prompt
        keys = b"".join(rng.choice(KEYS if before else KEYS + EDITING * 3)
                        for _ in range(rng.randint(1, 3)))
        if i == 0:
            keys = rng.choice(FIRST) + keys
        last_before = before and (i + 1 == len(moments) or moments[i + 1] >= prompt)
        if last_before and not keys.endswith(b"\n"):
            keys += b"\n"
        bursts.append((at, keys))
    return answer, bursts


def run(exe, term, env, typing, ask=b""):
    """Types the keys on a new controlling terminal, at their moments from
    when the question ask has been written, or from the start, and answers
    it when it is asked. Once the program has ended, or waits for more with
    nothing left to take, it is sent SIGTERM. (status, Exam.txt or None,
    errors)."""
    answer, bursts = typing
    errors = []
    with scratch() as d:
        p, master, slave, _ = start_on_terminal([exe], d, dict(env, TERM=term))
        out = b""

        def take(wait):
            nonlocal out
            if select.select([master], [], [], wait)[0]:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    return False
                out += chunk
                return bool(chunk)
            return False

        try:
            deadline = time.monotonic() + 20
            while ask not in out and time.monotonic() < deadline and p.poll() is None:
                take(0.01)
            if ask not in out:
                errors.append(f"never asked {ask!r}")
            began = time.monotonic()
            due = list(bursts) + ([(answer, ANSWER)] if ask and answer is not None else [])
            for at, keys in sorted(due, key=lambda b: b[0]):
                time.sleep(max(0.0, began + at - time.monotonic()))
                os.write(master, keys)
                take(0)
            # Settled: ended, or reading with no whole line in its input
            # and nothing written, for a while.
            quiet_since = time.monotonic()
            while p.poll() is None and time.monotonic() < deadline:
                waiting = reading_stdin(p.pid) is True and struct.unpack(
                    "i", fcntl.ioctl(slave, termios.TIOCINQ, b"\0" * 4))[0] == 0
                if take(0.01) or not waiting:
                    quiet_since = time.monotonic()
                elif time.monotonic() - quiet_since > 0.3:
                    p.send_signal(signal.SIGTERM)
                    break
            status = p.wait(timeout=20)
            while take(0.01):
                pass
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
            os.close(slave)
            os.close(master)
        answers = answer_file(d)
    return status, answers, errors


def differ(exe, env, probe, typing):
    """What differs between the two terminals for these keystrokes."""
    asked_status, asked_answers, errors = run(exe, ASKED, env, typing, probe)
    plain_status, plain_answers, more = run(exe, NOT_ASKED, env, typing)
    errors += more
    if asked_status != plain_status:
        errors.append(f"status {asked_status} asked, {plain_status} not")
    if asked_answers != plain_answers:
        errors.append(f"Exam.txt {asked_answers!r} asked, {plain_answers!r} not")
    return errors, (plain_status, len(plain_answers) // 4 if plain_answers else plain_answers)


@pytest.mark.timeout(240)
def test_keys_typed_while_asked_reach_the_quiz_alike(exe, capsys):
    sequences = int(os.environ.get("EXAM_TYPING_SEQUENCES", "300"))
    seconds = float(os.environ.get("EXAM_TYPING_SECONDS", "90"))
    start = int(os.environ.get("EXAM_TYPING_SEED", random.SystemRandom().randrange(1 << 32)))
    with capsys.disabled():
        print(f"\nkeystrokes seeded with {start}: EXAM_TYPING_SEED={start} types them again")
    rng = random.Random(start)
    with scratch() as entries:
        compile_entry(NOT_ASKED_ENTRY, entries, "-x")
        env = dict(korean_env("C.UTF-8"), TERMINFO=entries)
        probe, _ = width_question(ASKED, True)
        typed = [keystrokes(rng) for _ in range(sequences)]
        started = time.monotonic()
        failed, outcomes = [], {}
        with ThreadPoolExecutor(max_workers=8) as pool:
            futures = [pool.submit(differ, exe, env, probe, t) for t in typed]
            for (answer, bursts), f in zip(typed, futures):
                if time.monotonic() - started > seconds:
                    for rest in futures:
                        rest.cancel()
                    break
                errors, outcome = f.result()
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                if errors:
                    failed.append((answer, bursts, errors))
    done = sum(outcomes.values())
    print(f"{done} sequences in {time.monotonic() - started:.1f} s; (status, lines): "
          f"{dict(sorted(outcomes.items(), key=str))}")
    assert not failed, f"seed {start}: {len(failed)} of {done} sequences differ:\n" + "\n".join(
        f"answered at {answer}, typed {bursts!r}: " + "; ".join(errors)
        for answer, bursts, errors in failed[:5])
