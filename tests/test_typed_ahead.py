"""Keys typed while the program asks the terminal how wide it draws a box
character reach the quiz exactly as they do where nothing is asked. The
same random keystrokes (lines, ends of input at a line's start and after
characters, Ctrl+V Ctrl+Z, the erase and kill keys, lines left unended),
in bursts faster than the question's wait, are typed to the program on a
terminal that is asked and never answers, and on one whose entry has no
request: the same Exam.txt, the same status, the same screens.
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

# What a key or a few keys put into the line; 'R' is left out, since it
# ends a line while the program waits for the answer.
KEYS = ([b"%d\n" % n for n in range(1, 5)] * 4
        + [b"0\n", b"5\n", b"\n", b" ", b"a", b"+", b"-", b"3", b"1 2", b"y", b"Y\n",
           b"\x04",  # Ctrl+D
           b"\x16\x1a",  # Ctrl+V Ctrl+Z: the byte
           b"\x7f",  # erase
           b"\x15"])  # kill
FIRST = [b"y\n"] * 5 + [b"Y", b"y", b"y1 2\n", b"n\n", b"\x04", b"\n"]


def keystrokes(rng):
    """Bursts of keys and the pause before each, within 0.35 s in all."""
    keys = [rng.choice(FIRST)] + [rng.choice(KEYS) for _ in range(rng.randint(0, 9))]
    bursts, at = [], 0
    while at < len(keys):
        n = rng.randint(1, 4)
        bursts.append((rng.uniform(0, 0.08), b"".join(keys[at:at + n])))
        at += n
    return bursts


def run(exe, term, env, bursts, ask=b""):
    """Types the bursts on a new controlling terminal: after the question
    ask has been written, or after the program has started. Once the
    program has ended, or waits for more with nothing left to take, it is
    sent SIGTERM. (output, status, Exam.txt or None, errors)."""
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
            for pause, keys in bursts:
                time.sleep(pause)
                os.write(master, keys)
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
    return out, status, answers, errors


def differ(exe, env, probe, erase, bursts):
    """What differs between the two terminals for these keystrokes."""
    asked, asked_status, asked_answers, errors = run(exe, ASKED, env, bursts, probe)
    plain, plain_status, plain_answers, more = run(exe, NOT_ASKED, env, bursts)
    errors += more
    if not asked.startswith(probe + erase):
        errors.append(f"asked with {asked[:40]!r}")
    asked = asked[len(probe + erase):]
    if asked_status != plain_status:
        errors.append(f"status {asked_status} asked, {plain_status} not")
    if asked_answers != plain_answers:
        errors.append(f"Exam.txt {asked_answers!r} asked, {plain_answers!r} not")
    if asked != plain:
        errors.append(f"shown\n  asked {asked!r}\n  not   {plain!r}")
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
        probe, erase = width_question(ASKED, True)
        typed = [keystrokes(rng) for _ in range(sequences)]
        started = time.monotonic()
        failed, outcomes = [], {}
        with ThreadPoolExecutor(max_workers=8) as pool:
            futures = [pool.submit(differ, exe, env, probe, erase, b) for b in typed]
            for bursts, f in zip(typed, futures):
                if time.monotonic() - started > seconds:
                    for rest in futures:
                        rest.cancel()
                    break
                errors, outcome = f.result()
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                if errors:
                    failed.append((b"".join(k for _, k in bursts), errors))
    done = sum(outcomes.values())
    print(f"{done} sequences in {time.monotonic() - started:.1f} s; (status, lines): "
          f"{dict(sorted(outcomes.items(), key=str))}")
    assert not failed, f"seed {start}: {len(failed)} of {done} sequences differ:\n" + "\n".join(
        f"typed {keys!r}: " + "; ".join(errors) for keys, errors in failed[:5])
