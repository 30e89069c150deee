"""A program on a new pseudo-terminal whose output processing and echo are
off, so that what it writes is read byte for byte; the terminal's side of
a run; what terminfo says a terminal is sent; locales for Korean."""

import fcntl
import functools
import os
import select
import struct
import subprocess
import termios
import time

from harness import assert_not_stuck, scratch

KOREAN_LOCALES = ("ko_KR.UTF-8", "ko_KR.EUC-KR", "ko_KR.CP949")
# Character sets without Hangul: one with the box characters, one without.
OTHER_LOCALES = ("ru_RU.KOI8-R", "en_US.ISO-8859-1")


@functools.lru_cache(maxsize=None)
def terminfo_bytes(term, cap):
    return subprocess.run(["tput", "-T", term, cap], capture_output=True, check=True).stdout


def width_question(term, shown):
    """What the program writes to ask term how wide it draws a box
    character, and what erases it after: converted to UTF-8, or as held."""
    u7 = terminfo_bytes(term, "u7")
    glyph = "─".encode("utf-8" if shown else "cp949")
    return (terminfo_bytes(term, "sc") + u7 + glyph + u7,
            terminfo_bytes(term, "rc") + terminfo_bytes(term, "el"))


def compile_entry(source, where, *options):
    """Compiles the terminfo entry source into the directory where."""
    path = os.path.join(where, "entry.src")
    with open(path, "w") as f:
        f.write(source)
    subprocess.run(["tic", *options, "-o", where, path], check=True, capture_output=True)


def terminfo_clear(term, env=None):
    """What clear(1) writes for term on such a terminal: the entry's clear,
    then its E3, with the padding the terminal's speed asks for."""
    with scratch() as d:
        out, status = run_on_pty(["tput", "-T", term, "clear"], d, env or dict(os.environ), b"")
    assert status == 0, f"tput -T {term} clear: status {status}"
    return out


def make_locales(where):
    for name in KOREAN_LOCALES + OTHER_LOCALES:
        source, charmap = name.split(".")
        subprocess.run(["localedef", "-i", source, "-f", charmap, os.path.join(where, name)],
                       check=True, capture_output=True)


def korean_env(locale, locales=None):
    """This environment under locale alone, with no TERM; its locales
    looked for in locales where that is given."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("TERM", "LANG", "LANGUAGE") and not k.startswith("LC_")}
    env["LC_ALL"] = locale
    if locales:
        env["LOCPATH"] = locales
    return env


def quiet_pty(columns=0, echo=False):
    """A new terminal whose output processing and echo are off, so that its
    master reads what a program writes, byte for byte, and not the typing:
    (master, slave, the slave's modes). Its size is 0 by 0 unless it is
    given columns, then 24 rows of them. With echo, the typing is echoed
    as a terminal's is, and part of the output."""
    master, slave = os.openpty()
    if columns:
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST  # no LF to CR LF on the way out
    if not echo:
        attrs[3] &= ~termios.ECHO   # the typing is not part of the output
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave, termios.tcgetattr(slave)


def run_on_pty(argv, cwd, env, data, timeout=30, columns=0):
    """Runs argv on a new terminal, typing data; returns what it wrote
    there, byte for byte, and its exit status."""
    master, slave, _ = quiet_pty(columns)
    p = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd, env=env,
                         start_new_session=True)
    os.close(slave)
    try:
        os.write(master, data)
        out = read_rest(master, p, timeout)
        return out, p.wait(timeout=timeout)
    finally:
        os.close(master)
        if p.poll() is None:
            p.kill()
            p.wait()


def start_on_terminal(argv, cwd, env, stdin=None, columns=0, echo=False):
    """Starts argv with a new terminal as its controlling terminal, output
    processing and echo off, its input from that terminal or, with
    stdin, from a pipe; process.started is the moment just before it
    started, process.running the moment it was running, past exec, however
    slowly a busy machine started it. (process, master, slave, the slave's
    modes)."""
    master, slave, attrs = quiet_pty(columns, echo)

    def controlling():
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

    started = time.monotonic()
    p = subprocess.Popen(argv, stdin=slave if stdin is None else subprocess.PIPE, stdout=slave,
                         stderr=slave, cwd=cwd, env=env, preexec_fn=controlling)
    p.started, p.running = started, time.monotonic()
    return p, master, slave, attrs


def run_as_terminal(argv, cwd, env, play, timeout=30, stdin=None, columns=0, echo=False):
    """Runs argv on a terminal as start_on_terminal does; play(master,
    attrs, process) is the terminal's side. With stdin, the input comes
    from a pipe that holds it instead; with subprocess.PIPE, from one that
    play writes to, as process.stdin. Returns what play returned and the
    exit status."""
    p, master, slave, attrs = start_on_terminal(argv, cwd, env, stdin, columns, echo)
    if stdin is not None and stdin is not subprocess.PIPE:
        p.stdin.write(stdin)
        p.stdin.close()
    try:
        result = play(master, attrs, p)
        try:
            status = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            status = "still waiting"
    finally:
        if p.poll() is None:
            p.kill()
        if p.stdin and not p.stdin.closed:
            p.stdin.close()
        os.close(slave)
        os.close(master)
    return result, status


def read_until(master, end, timeout=10):
    """What the program writes until it has written end, which is included,
    with what came in the same read; None when it never writes it."""
    out = b""
    deadline = time.monotonic() + timeout
    while end not in out and time.monotonic() < deadline:
        if select.select([master], [], [], 0.05)[0]:
            try:
                out += os.read(master, 65536)
            except OSError:
                break
    return out if end in out else None


def read_rest(master, p, timeout=10):
    """What the program writes until it has ended and all of it is read;
    fails as soon as it waits where it should go on (assert_not_stuck)."""
    out = b""
    deadline = time.monotonic() + timeout
    written = time.monotonic()
    while time.monotonic() < deadline:
        if select.select([master], [], [], 0.05)[0]:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal has no writer left
                break
            if not chunk:
                break
            out += chunk
            written = time.monotonic()
        elif p.poll() is not None:
            break
        else:
            assert_not_stuck(out, p.pid, time.monotonic() - written)
    return out
