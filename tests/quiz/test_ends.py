"""The ends an examinee or the system brings: an interrupt, a hang-up, a
termination, a size limit. Every answer accepted before one of them is in
Exam.txt, whole and once, and the process ends the way the end asks. A
.exe runs under Wine's console, where Ctrl+C is the end that can be
brought. ends_driver, beside the program, brings an end at exact moments
of the answer file's stream."""

import os
import random
import signal
import subprocess
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import (ANSWER_PROMPT, ANSWERS, COMPLETE, COMPLETED, COUNT, WINE, answer_file,
                     answer_lines, beside, command, environment, piped_output, question,
                     reading_stdin, scratch, typed, wait_until, warning, windows_path)
from ends import SIGNALS, default_ends, no_core

# The status of a Windows console program ended by Ctrl+C or Ctrl+Break.
STATUS_CONTROL_C_EXIT = 0xC000013A


def waiting_for_input(pid):
    """True once the process sleeps in a read of its standard input; where
    its system call cannot be read, once it sleeps at all."""
    reading = reading_stdin(pid)
    if reading is not None:
        return reading
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


def ended(p, timeout=20):
    """Waits for p with its standard input still open; its stderr."""
    p.wait(timeout=timeout)
    err = p.stderr.read()
    try:
        p.stdin.close()
    except BrokenPipeError:
        pass
    return err


def waiting(spawn, exe, d, typed, preexec=default_ends, also=lambda: True):
    """Starts the program in d with its input a pipe left open, types typed
    and waits until it sleeps in a read (and also() holds); the process."""
    p = spawn(command(exe), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
              stderr=subprocess.PIPE, cwd=d, env=environment(), preexec_fn=preexec)
    p.stdin.write(typed)
    p.stdin.flush()
    assert wait_until(lambda: waiting_for_input(p.pid) and also()), \
        "never waited at the question"
    return p


@pytest.mark.native
@pytest.mark.parametrize("accepted", range(COUNT), ids=lambda k: f"after_{k}_answers")
@pytest.mark.parametrize("sig", SIGNALS, ids=lambda s: s.name)
def test_signal_on_pipe(exe, scratch_dir, spawn, sig, accepted):
    """Each end at each question, the input a pipe left open."""
    d = scratch_dir
    p = waiting(spawn, exe, d, b"y\n" + typed(*ANSWERS[:accepted]),
                also=lambda: answer_file(d) == b"")
    p.send_signal(sig)
    err = ended(p)
    no_core(d)
    assert p.returncode == -sig
    assert answer_file(d) == answer_lines(*ANSWERS[:accepted])
    assert err == b""


@pytest.mark.native
def test_sighup_ignored_on_entry_stays_ignored(exe, scratch_dir, spawn):
    """A hang-up ignored when the program started, as under nohup, stays
    ignored: SIGHUP at question 2, and the quiz goes on to its end."""
    def ignoring_hangups():
        default_ends()
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
    p = waiting(spawn, exe, scratch_dir, b"y\n" + typed(*ANSWERS[:1]), preexec=ignoring_hangups)
    p.send_signal(signal.SIGHUP)
    try:
        p.stdin.write(typed(*ANSWERS[1:]))
        p.stdin.close()
    except BrokenPipeError:
        pass
    assert p.wait(timeout=20) == 0
    assert answer_file(scratch_dir) == COMPLETED


# What the driver's moments leave: the lines added before the end, whole
# and once; the driver's own lines, not the quiz's. Its first line is five
# bytes, so that the 1024th line's line end does not fit in the stream's
# buffer.
MOMENTS = {
    "addition": b"10 \r\n" + answer_lines(*(i % 4 + 1 for i in range(1022))) + b"1 \r\n",
    "close": b"1 \r\n2 \r\n3 \r\n",
    "second": b"1 \r\n2 \r\n",
}


def assert_moment_left(got, want):
    assert got == want, (f"Exam.txt of {len(got or b'')} bytes, expected {len(want)}: "
                         f"ends {(got or b'')[-12:]!r}")


@pytest.mark.native
@pytest.mark.parametrize("moment", MOMENTS.keys(), ids=["sigterm_at_the_addition",
                                                       "sigterm_at_the_close",
                                                       "sighup_during_sigterms_write_out"])
def test_end_at_an_exact_moment(exe, scratch_dir, moment):
    """SIGTERM brought from inside the answer file's write hook: in the
    middle of a line's addition, of the close; and SIGHUP while SIGTERM's
    write-out runs, which must not change how the process ends."""
    r = subprocess.run([beside(exe, "ends_driver"), moment], capture_output=True, cwd=scratch_dir,
                       timeout=20, preexec_fn=default_ends)
    assert r.returncode == -signal.SIGTERM
    assert_moment_left(answer_file(scratch_dir), MOMENTS[moment])
    assert r.stderr == b""


@pytest.mark.native
def test_timeout_ends_the_exam_at_the_last_question(exe, scratch_dir, spawn):
    # Time enough for a busy machine to bring it to the last question.
    p = spawn(["timeout", "5", *command(exe)], stdin=subprocess.PIPE,
              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=scratch_dir,
              env=environment(), preexec_fn=default_ends)
    p.stdin.write(b"y\n" + typed(*ANSWERS[:-1]))
    p.stdin.flush()
    err = ended(p)
    assert p.returncode == 124
    assert answer_file(scratch_dir) == answer_lines(*ANSWERS[:-1])
    assert err == b""


@pytest.mark.native
def test_sigterm_with_exam_txt_on_a_full_device(exe, scratch_dir, spawn):
    """Answers that cannot be written at a signal: the reason, and status 2."""
    os.symlink("/dev/full", os.path.join(scratch_dir, "Exam.txt"))
    p = waiting(spawn, exe, scratch_dir, b"y\n1\n2\n")
    p.send_signal(signal.SIGTERM)
    err = ended(p)
    assert p.returncode == 2
    assert err == warning(exe, "No space left on device", "Disk full")


@pytest.mark.native
def test_a_size_limit_of_0_blocks(exe, scratch_dir):
    r = subprocess.run(["sh", "-c", 'ulimit -f 0 && exec "$0"', *command(exe)],
                       input=COMPLETE, capture_output=True, cwd=scratch_dir,
                       env=environment(), timeout=20)
    assert r.returncode == 2
    assert r.stdout == piped_output(COUNT), "not every question was answered"
    # A gcov build cannot write its counts either, and says so.
    told = b"".join(l for l in r.stderr.splitlines(True) if b"profiling" not in l)
    assert told == warning(exe, "File too large", "")


def one_race(exe, rng, base):
    """A run whose answers stream in while SIGTERM comes at a random moment,
    sometimes with a hang-up right behind it. base: how long a run takes
    with its input at once, which sets the pace, so that a slow build is
    hit in every phase too."""
    with scratch() as d:
        p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, cwd=d, env=environment(),
                             preexec_fn=default_ends)
        try:
            start = time.monotonic()
            lines = [b"y\n"] + [typed(a) for a in ANSWERS]
            gaps = [rng.uniform(0, base / 3) for _ in lines]
            at = rng.uniform(0.2 * base, 0.8 * base + sum(gaps))
            written = 0
            for line, gap in zip(lines, gaps):
                if time.monotonic() - start >= at:
                    break
                try:
                    p.stdin.write(line)
                    p.stdin.flush()
                except BrokenPipeError:
                    break
                written += gap
                time.sleep(max(0, min(start + written, start + at) - time.monotonic()))
            time.sleep(max(0, start + at - time.monotonic()))
            second = rng.random() < 0.3
            try:
                p.send_signal(signal.SIGTERM)
                if second:
                    p.send_signal(signal.SIGHUP)
            except ProcessLookupError:
                pass
            err = ended(p)
        finally:
            p.kill()
            p.wait()
        got = answer_file(d)
        errors = []
        statuses = (0, -signal.SIGTERM, -signal.SIGHUP) if second else (0, -signal.SIGTERM)
        if p.returncode not in statuses:
            errors.append(f"status {p.returncode}")
        prefixes = [None] + [answer_lines(*ANSWERS[:k]) for k in range(COUNT + 1)]
        if got not in prefixes or (p.returncode == 0 and got != COMPLETED):
            errors.append(f"Exam.txt {got!r}")
        if err:
            errors.append(f"stderr {err!r}")
        return p.returncode, got, errors


def run_length(exe):
    """How long a complete run with its input at once takes, the median of five."""
    times = []
    for _ in range(5):
        with scratch() as d:
            started = time.monotonic()
            subprocess.run(command(exe), input=COMPLETE, capture_output=True, cwd=d,
                           env=environment(), timeout=60)
            times.append(time.monotonic() - started)
    return sorted(times)[2]


@pytest.mark.native
@pytest.mark.timeout(180)
def test_sigterm_at_random_moments(exe):
    """Many runs (EXAM_RACE_RUNS, 400), bounded in time; every file a
    prefix in whole lines. EXAM_RACE_SEED repeats a run."""
    runs, seconds = int(os.environ.get("EXAM_RACE_RUNS", "400")), 60
    rng = random.Random(os.environ.get("EXAM_RACE_SEED"))
    base = run_length(exe)
    started = time.monotonic()
    outcomes, errors = {}, []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = []
        for _ in range(runs):
            futures.append(pool.submit(one_race, exe, random.Random(rng.random()), base))
        for f in futures:
            status, got, e = f.result()
            key = (status, len(got) // 4 if got is not None else None)
            outcomes[key] = outcomes.get(key, 0) + 1
            errors += e
            if time.monotonic() - started > seconds:
                for rest in futures:
                    rest.cancel()
                break
    print(f"{sum(outcomes.values())} runs in {time.monotonic() - started:.1f} s, a run "
          f"{base * 1000:.1f} ms; (status, lines): runs {dict(sorted(outcomes.items(), key=str))}")
    assert not errors[:10]


# The same ends in a terminal under tmux: sent to the program, and typed as
# Ctrl+C and Ctrl+\ at the last question. Nothing more shows.
ON_TERMINAL = [pytest.param(sig, k, None, id=f"{sig.name}_at_question_{k + 1}")
               for sig in SIGNALS for k in range(COUNT)]
ON_TERMINAL += [pytest.param(signal.SIGINT, COUNT - 1, "C-c",
                             id="ctrl_c_typed_at_the_last_question"),
                pytest.param(signal.SIGQUIT, COUNT - 1, "C-\\",
                             id="ctrl_backslash_typed_at_the_last_question")]


@pytest.mark.native
@pytest.mark.parametrize("sig, k, key", ON_TERMINAL)
def test_end_on_terminal(exe, tmux, sig, k, key):
    t = tmux(command(exe))
    t.reach_question(k, ANSWERS)
    before = t.screen()
    if key:
        t.keys(key)
    else:
        os.kill(t.program_pid(), sig)
    status = t.wait_for_end()
    no_core(t.d)
    assert status == -sig
    assert t.answers() == answer_lines(*ANSWERS[:k])
    if key:  # the terminal's own echo of the key, as ^C or ^\
        before[question(k, t.columns).count("\n")] = ANSWER_PROMPT + "^" + key[-1].upper()
    settled = time.monotonic() + 1
    while t.screen() != before and time.monotonic() < settled:
        time.sleep(0.05)
    after = t.screen()
    assert after == before, "the screen changed at the end: " + repr(
        [(row, was, now) for row, (was, now) in enumerate(zip(before, after)) if was != now])


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


# Ctrl+C typed on the Windows program's console at question 2 and the last;
# at the last, SIGINT sent to its Wine process, Ctrl+C sent by another
# program on the same console, and Ctrl+Break brought as the console
# brings it, on a thread started in the program at CtrlRoutine (Wine 8
# sends no Ctrl+Break from a program, and a closed terminal brings no
# close event).
ON_WINDOWS = {
    "ctrl_c_typed_at_question_2": ("Ctrl+C typed", 1),
    "ctrl_c_typed_at_the_last_question": ("Ctrl+C typed", COUNT - 1),
    "sigint_at_the_last_question": ("SIGINT", COUNT - 1),
    "ctrl_c_sent_at_the_last_question": ("Ctrl+C sent", COUNT - 1),
    "ctrl_break_at_the_last_question": ("Ctrl+Break sent", COUNT - 1),
}


@pytest.mark.windows
@pytest.mark.parametrize("how, k", ON_WINDOWS.values(), ids=ON_WINDOWS.keys())
def test_end_on_windows(exe, tmux, how, k):
    parent = beside(exe, "console_parent")
    # Run by a Windows program, which sees the whole exit status; the
    # signal goes to the program run by Wine itself.
    t = tmux(command(exe) if how == "SIGINT" else [WINE, parent, "status", windows_path(exe)])
    t.reach_question(k, ANSWERS)
    if how == "SIGINT":
        # The process the keeper started is the program's own, however
        # Wine's loader runs; a Unix parent sees the low byte of its status.
        os.kill(t.program_pid(), signal.SIGINT)
        assert t.wait_for_end() == STATUS_CONTROL_C_EXIT & 0xFF
    else:
        if how in ("Ctrl+C sent", "Ctrl+Break sent"):
            name = "send-ctrl-c" if how == "Ctrl+C sent" else "send-ctrl-break"
            open(os.path.join(t.d, name), "w").close()
        else:
            t.keys("C-c")
        status = os.path.join(t.d, "status")
        t.wait_for("the end", lambda: read(status).endswith("\n"))
        assert read(status).strip() == hex(STATUS_CONTROL_C_EXIT)
    assert t.answers() == answer_lines(*ANSWERS[:k])


@pytest.mark.windows
@pytest.mark.parametrize("moment", ["addition", "close"],
                         ids=["ctrl_c_at_the_addition", "ctrl_c_at_the_close"])
def test_ctrl_c_at_an_exact_moment(exe, tmux, moment):
    """Ctrl+C sent from inside the answer file's write hook, the main
    thread then waiting a second: the console's end waits for the line or
    the close to be done, and writes nothing twice."""
    t = tmux([WINE, beside(exe, "ends_driver"), moment])
    assert t.wait_for_end() == STATUS_CONTROL_C_EXIT & 0xFF
    assert_moment_left(t.answers(), MOMENTS[moment])


@pytest.mark.windows
def test_ctrl_c_that_cuts_a_read_short(exe, tmux):
    """Windows cuts a console read short at a Ctrl+C and ends the process
    on another thread: the cut read is not the end of input, so nothing is
    refused, and the answers are written once."""
    t = tmux([WINE, beside(exe, "ends_driver"), "cut_read"])
    assert t.wait_for_end() == STATUS_CONTROL_C_EXIT & 0xFF
    assert not [l for l in t.screen() if "taken for the end of input" in l], "\n".join(t.screen())
    assert t.answers() == b"1 \r\n2 \r\n"
