"""The ends an examinee or the system brings: an interrupt, a hang-up, a
termination, a size limit. Every answer accepted before one of them is in
Exam.txt, whole and once, and the process ends the way the end asks.
Usage: ends.py EXECUTABLE [ENDS_DRIVER] (a .exe runs under Wine's console,
where Ctrl+C is the end that can be brought; its driver is beside it)."""

import os
import random
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

import terminal
from harness import (answer_lines, command, environment, reading_stdin, report, scratch, summary,
                     wait_until, warning)

ANSWERS = (1, 2, 3)
SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM)
# The status of a Windows console program ended by Ctrl+C or Ctrl+Break.
STATUS_CONTROL_C_EXIT = 0xC000013A

results = []


def check(name, errors):
    results.append(report(name, errors))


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


def default_ends():
    """Run in the child: the ends take their default action whatever this
    test inherited (a background job of a shell ignores SIGINT and SIGQUIT,
    and the program keeps what it finds ignored)."""
    for sig in SIGNALS:
        signal.signal(sig, signal.SIG_DFL)


def no_core(d):
    # SIGQUIT may leave a core where the limits allow one; it is not data.
    for name in os.listdir(d):
        if name.startswith("core"):
            os.unlink(os.path.join(d, name))


def waiting(exe, d, typed, preexec=default_ends, also=lambda: True):
    """Starts the program in d with its input a pipe left open, types typed
    and waits until it sleeps in a read (and also() holds); the process,
    and what went wrong."""
    p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, cwd=d, env=environment(), preexec_fn=preexec)
    p.stdin.write(typed)
    p.stdin.flush()
    if wait_until(lambda: waiting_for_input(p.pid) and also()):
        return p, []
    return p, ["never waited at the question"]


def signal_on_pipe(exe):
    """Each end at questions 1, 2 and 3, the input a pipe left open."""
    for sig in SIGNALS:
        for accepted in range(3):
            name = f"pipe: {sig.name} after {accepted} answers"
            with scratch() as d:
                typed = b"y\n" + b"".join(b"%d\n" % a for a in ANSWERS[:accepted])
                p, errors = waiting(exe, d, typed, also=lambda: terminal.answer_file(d) == b"")
                p.send_signal(sig)
                err = ended(p)
                no_core(d)
                if p.returncode != -sig:
                    errors.append(f"status {p.returncode}, expected {-sig}")
                if terminal.answer_file(d) != answer_lines(*ANSWERS[:accepted]):
                    errors.append(f"Exam.txt {terminal.answer_file(d)!r}")
                if err:
                    errors.append(f"stderr {err!r}")
                check(name, errors)


def ignored_on_entry(exe):
    """A hang-up ignored when the program started, as under nohup, stays
    ignored: SIGHUP at question 2, and the quiz goes on to its end."""
    def ignoring_hangups():
        default_ends()
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
    with scratch() as d:
        p, errors = waiting(exe, d, b"y\n1\n", preexec=ignoring_hangups)
        p.send_signal(signal.SIGHUP)
        try:
            p.stdin.write(b"2\n3\n")
            p.stdin.close()
        except BrokenPipeError:
            pass
        p.wait(timeout=20)
        if p.returncode != 0:
            errors.append(f"status {p.returncode}, expected 0")
        if terminal.answer_file(d) != answer_lines(1, 2, 3):
            errors.append(f"Exam.txt {terminal.answer_file(d)!r}")
        check("SIGHUP ignored on entry stays ignored", errors)


# What the driver's moments leave: the lines added before the end, whole
# and once. Its first line is five bytes, so that the 1024th line's line
# end does not fit in the stream's buffer.
MOMENTS = [
    ("addition", b"10 \r\n" + answer_lines(*(i % 4 + 1 for i in range(1022))) + answer_lines(1)),
    ("close", answer_lines(1, 2, 3)),
    ("second", answer_lines(1, 2)),
]


def ends_at_exact_moments(driver):
    """SIGTERM brought from inside the answer file's write hook: in the
    middle of a line's addition, of the close; and SIGHUP while SIGTERM's
    write-out runs, which must not change how the process ends."""
    for case, answers in MOMENTS:
        with scratch() as d:
            r = subprocess.run([driver, case], capture_output=True, cwd=d, timeout=20,
                               preexec_fn=default_ends)
            errors = [] if r.returncode == -signal.SIGTERM else [
                f"status {r.returncode}, expected {-signal.SIGTERM}"]
            got = terminal.answer_file(d)
            if got != answers:
                errors.append(f"Exam.txt of {len(got or b'')} bytes, expected {len(answers)}: "
                              f"ends {(got or b'')[-12:]!r}")
            if r.stderr:
                errors.append(f"stderr {r.stderr!r}")
            check(f"SIGTERM at the {case}" if case != "second" else
                  "SIGHUP during SIGTERM's write-out", errors)


def reach_question(k):
    """Starts the quiz in the session and answers k questions; True once
    question k + 1 waits at its prompt."""
    if not terminal.start_quiz():
        return False
    for n in range(k):
        if not terminal.answer(str(ANSWERS[n]), n + 1):
            return False
    return terminal.wait_for("the answer prompt",
                             lambda: terminal.at_prompt(terminal.ANSWER_PROMPT))


def signal_on_terminal(exe):
    """The same ends in a terminal under tmux: sent to the program, and
    typed as Ctrl+C and Ctrl+\\ at question 3. Nothing more shows."""
    cases = [(sig, k, None) for sig in SIGNALS for k in range(3)]
    cases += [(signal.SIGINT, 2, "C-c"), (signal.SIGQUIT, 2, "C-\\")]
    for sig, k, key in cases:
        how = f"{key} typed" if key else sig.name
        def body(d, sig=sig, k=k, key=key):
            if not reach_question(k):
                return
            before = terminal.screen()
            if key:
                terminal.keys(key)
            else:
                os.kill(terminal.program_pid(), sig)
            terminal.wait_for("the end", lambda: terminal.ended_with() is not None)
            no_core(d)
            terminal.expect(terminal.ended_with() == -sig,
                            f"status {terminal.ended_with()}")
            terminal.expect(terminal.answer_file(d) == answer_lines(*ANSWERS[:k]),
                            f"Exam.txt {terminal.answer_file(d)!r}")
            if key:  # the terminal's own echo of the key, as ^C or ^\
                before[2] = terminal.ANSWER_PROMPT + "^" + key[-1].upper()
            settled = time.monotonic() + 1
            while terminal.screen() != before and time.monotonic() < settled:
                time.sleep(0.05)
            after = terminal.screen()
            terminal.expect(after == before, "the screen changed at the end: " + repr(
                [(row, was, now) for row, (was, now) in enumerate(zip(before, after))
                 if was != now]))
        before = len(terminal.failures)
        terminal.session(command(exe), f"terminal: {how} at question {k + 1}", body)
        results.append(len(terminal.failures) == before)


def ends_on_windows(exe):
    """Ctrl+C typed on the Windows program's console at questions 2 and 3;
    at question 3, SIGINT sent to its Wine process and Ctrl+C sent by
    another program on the same console. (Wine 8 sends no Ctrl+Break from
    a program, and a closed terminal brings no close event.)"""
    parent = os.path.join(os.path.dirname(exe), "console_parent.exe")
    for how, k in (("Ctrl+C typed", 1), ("Ctrl+C typed", 2), ("SIGINT", 2), ("Ctrl+C sent", 2)):
        def body(d, how=how, k=k):
            if not reach_question(k):
                return
            if how == "SIGINT":
                # The process the keeper started is the program's own, however
                # Wine's loader runs; a Unix parent sees the low byte of its
                # status.
                os.kill(terminal.program_pid(), signal.SIGINT)
                if not terminal.wait_for("the end", lambda: terminal.ended_with() is not None):
                    return
                got = terminal.ended_with()
                terminal.expect(got == STATUS_CONTROL_C_EXIT & 0xFF,
                                f"status {got}, expected {STATUS_CONTROL_C_EXIT & 0xFF}")
            else:
                if how == "Ctrl+C sent":
                    open(os.path.join(d, "send-ctrl-c"), "w").close()
                else:
                    terminal.keys("C-c")
                status = os.path.join(d, "status")
                if not terminal.wait_for("the end", lambda: read(status).endswith("\n")):
                    return
                got = read(status).strip()
                terminal.expect(got == hex(STATUS_CONTROL_C_EXIT),
                                f"status {got}, expected {STATUS_CONTROL_C_EXIT:#x}")
            terminal.expect(terminal.answer_file(d) == answer_lines(*ANSWERS[:k]),
                            f"Exam.txt {terminal.answer_file(d)!r}")
        before = len(terminal.failures)
        # Run by a Windows program, which sees the whole exit status; the
        # signal goes to the program run by Wine itself.
        argv = (command(exe) if how == "SIGINT"
                else [terminal.WINE, parent, "status", terminal.windows_path(exe)])
        terminal.session(argv, f"windows: {how} at question {k + 1}", body)
        results.append(len(terminal.failures) == before)
    # Ctrl+C sent from inside the answer file's write hook, the main
    # thread then waiting a second: the console's end waits for the line
    # or the close to be done, and writes nothing twice.
    driver = os.path.join(os.path.dirname(exe), "ends_driver.exe")
    for case, answers in MOMENTS[:2]:
        def body(d, answers=answers):
            if not terminal.wait_for("the end", lambda: terminal.ended_with() is not None):
                return
            got = terminal.ended_with()
            terminal.expect(got == STATUS_CONTROL_C_EXIT & 0xFF,
                            f"status {got}, expected {STATUS_CONTROL_C_EXIT & 0xFF}")
            got = terminal.answer_file(d)
            terminal.expect(got == answers, f"Exam.txt of {len(got or b'')} bytes, expected "
                            f"{len(answers)}: ends {(got or b'')[-12:]!r}")
        before = len(terminal.failures)
        terminal.session([terminal.WINE, driver, case], f"windows: Ctrl+C at the {case}", body)
        results.append(len(terminal.failures) == before)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


def proctor(exe):
    """timeout(1) ends an exam that waits at question 3."""
    with scratch() as d:
        p = subprocess.Popen(["timeout", "1", *command(exe)], stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=d,
                             env=environment(), preexec_fn=default_ends)
        p.stdin.write(b"y\n1\n2\n")
        p.stdin.flush()
        err = ended(p)
        errors = [] if p.returncode == 124 else [f"status {p.returncode}, expected 124"]
        if terminal.answer_file(d) != answer_lines(1, 2):
            errors.append(f"Exam.txt {terminal.answer_file(d)!r}")
        if err:
            errors.append(f"stderr {err!r}")
        check("timeout ends the exam at question 3", errors)


def lost_at_an_end(exe):
    """Answers that cannot be written at a signal, or past a size limit:
    the reason, and status 2."""
    with scratch() as d:
        os.symlink("/dev/full", os.path.join(d, "Exam.txt"))
        p, errors = waiting(exe, d, b"y\n1\n2\n")
        p.send_signal(signal.SIGTERM)
        err = ended(p)
        if p.returncode != 2:
            errors.append(f"status {p.returncode}, expected 2")
        if err != warning(exe, "No space left on device", "Disk full"):
            errors.append(f"stderr {err!r}")
        check("SIGTERM with Exam.txt on a full device", errors)
    with scratch() as d:
        r = subprocess.run(["sh", "-c", 'ulimit -f 0 && exec "$0"', *command(exe)],
                           input=b"y\n1\n2\n3\n", capture_output=True, cwd=d,
                           env=environment(), timeout=20)
        errors = [] if r.returncode == 2 else [f"status {r.returncode}, expected 2"]
        if r.stderr != warning(exe, "File too large", ""):
            errors.append(f"stderr {r.stderr!r}")
        check("a size limit of 0 blocks", errors)


def one_race(exe, rng, base):
    """A run whose answers stream in while SIGTERM comes at a random moment,
    sometimes with a hang-up right behind it. base: how long a run takes
    with its input at once, which sets the pace, so that a slow build is
    hit in every phase too."""
    with scratch() as d:
        p = subprocess.Popen(command(exe), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, cwd=d, env=environment(),
                             preexec_fn=default_ends)
        start = time.monotonic()
        gaps = [rng.uniform(0, base / 3) for _ in range(4)]
        at = rng.uniform(0.2 * base, 0.8 * base + sum(gaps))
        written = 0
        for line, gap in zip((b"y\n", b"1\n", b"2\n", b"3\n"), gaps):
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
        got = terminal.answer_file(d)
        errors = []
        statuses = (0, -signal.SIGTERM, -signal.SIGHUP) if second else (0, -signal.SIGTERM)
        if p.returncode not in statuses:
            errors.append(f"status {p.returncode}")
        prefixes = [None] + [answer_lines(*ANSWERS[:k]) for k in range(4)]
        if got not in prefixes or (p.returncode == 0 and got != answer_lines(*ANSWERS)):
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
            subprocess.run(command(exe), input=b"y\n1\n2\n3\n", capture_output=True, cwd=d,
                           env=environment(), timeout=60)
            times.append(time.monotonic() - started)
    return sorted(times)[2]


def races(exe, runs, seconds):
    """Many runs, bounded in time; every file a prefix in whole lines."""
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
    done = sum(outcomes.values())
    print(f"     {done} runs in {time.monotonic() - started:.1f} s, a run {base * 1000:.1f} ms; "
          f"(status, lines): runs {dict(sorted(outcomes.items(), key=str))}")
    check(f"SIGTERM at random moments, {done} runs", errors[:10])


def main():
    exe = os.path.abspath(sys.argv[1])
    if exe.endswith(".exe"):
        ends_on_windows(exe)
    else:
        signal_on_pipe(exe)
        ignored_on_entry(exe)
        ends_at_exact_moments(os.path.abspath(sys.argv[2]))
        proctor(exe)
        lost_at_an_end(exe)
        races(exe, int(os.environ.get("EXAM_RACE_RUNS", "400")), 60)
        signal_on_terminal(exe)
    passed = sum(results)
    return summary(passed, len(results) - passed)


if __name__ == "__main__":
    sys.exit(main())
