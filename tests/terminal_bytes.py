"""The bytes the quiz writes to a terminal, read raw from a pseudo-terminal
whose output processing is off: how the screen is cleared for each TERM, and
how the texts are encoded for each locale, Korean locales included.
Usage: terminal_bytes.py EXECUTABLE"""

import os
import select
import subprocess
import sys
import termios
import time

from harness import completed, filled, held, intro, question, report, scratch, summary

# Home, erase the screen, erase the scrollback: for a terminal not described.
ANSI_CLEAR = b"\033[H\033[2J\033[3J"
KOREAN_LOCALES = ("ko_KR.UTF-8", "ko_KR.EUC-KR", "ko_KR.CP949")


def terminfo_clear(term):
    """What clear(1) writes for term on such a terminal: the entry's clear,
    then its E3, with the padding the terminal's speed asks for."""
    with scratch() as d:
        out, status = run_on_pty(["tput", "-T", term, "clear"], d, dict(os.environ), b"")
    assert status == 0, f"tput -T {term} clear: status {status}"
    return out


def make_locales(where):
    for name in KOREAN_LOCALES:
        charmap = name.split(".")[1]
        subprocess.run(["localedef", "-i", "ko_KR", "-f", charmap, os.path.join(where, name)],
                       check=True, capture_output=True)


def run_on_pty(argv, cwd, env, data, timeout=30):
    """Runs argv on a new terminal, typing data; returns what it wrote
    there, byte for byte, and its exit status."""
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST  # no LF to CR LF on the way out
    attrs[3] &= ~termios.ECHO   # the typing is not part of the output
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    p = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd, env=env,
                         start_new_session=True)
    os.close(slave)
    os.write(master, data)
    out = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not select.select([master], [], [], 0.1)[0]:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal has no writer left
            break
        if not chunk:
            break
        out += chunk
    os.close(master)
    return out, p.wait(timeout=timeout)


def expected(clear, shown):
    """A complete run: the opening screen, then each question after a clear;
    a confirmed start clears twice in a row."""
    def encode(text):
        return filled(text.replace("\n", "\r\n")).encode("utf-8") if shown else held(text)
    return encode(intro()) + clear + b"".join(clear + encode(question(n)) for n in range(3))


def main():
    exe = os.path.abspath(sys.argv[1])
    xterm = terminfo_clear("xterm-256color")
    # TERM (None: unset), locale, the clear expected, texts converted?
    cases = [
        ("xterm-256color", "C.UTF-8", xterm, True),
        # Its clear asks for padding, which must not show as text; no E3.
        ("vt100", "C.UTF-8", terminfo_clear("vt100"), True),
        ("dumb", "C.UTF-8", b"", True),
        (None, "C.UTF-8", ANSI_CLEAR, True),
        ("no-such-terminal", "C.UTF-8", ANSI_CLEAR, True),
        ("xterm-256color", "ko_KR.UTF-8", xterm, True),
        ("xterm-256color", "ko_KR.EUC-KR", xterm, False),
        ("xterm-256color", "ko_KR.CP949", xterm, False),
    ]
    failed = 0
    with scratch() as locales:
        make_locales(locales)
        for term, locale, clear, shown in cases:
            name = f"TERM={term if term else '(unset)'} {locale}"
            env = {k: v for k, v in os.environ.items()
                   if k not in ("TERM", "LANG", "LANGUAGE") and not k.startswith("LC_")}
            env.update(LC_ALL=locale, LOCPATH=locales)
            if term:
                env["TERM"] = term
            errors = []
            with scratch() as d:
                out, status = run_on_pty([exe], d, env, b"y\n1\n2\n3\n")
                want = expected(clear, shown)
                if out != want:
                    errors.append(f"wrote\n  got  {out!r}\n  want {want!r}")
                if term == "dumb" and b"\033" in out:
                    errors.append("an escape byte reached a dumb terminal")
                errors += completed(status, d)
            failed += not report(name, errors)
    return summary(len(cases) - failed, failed)


if __name__ == "__main__":
    sys.exit(main())
