"""The bytes the quiz writes to a terminal, read raw from a pseudo-terminal
whose output processing is off: how the screen is cleared for each TERM, and
how the texts are encoded for each locale, Korean locales included; how
the lines break and the banner fits on a narrow terminal. The width
question's own cases are in tests/width_question/test_box_width.py."""

import glob
import os
import select
import signal
import subprocess
import time
import unicodedata

import pytest

from harness import (ANSWER_PROMPT, ANSWERS, COMPLETE, COUNT, EXIT_UNSHOWN, START_PROMPT,
                     answer_file, answer_lines, answers, assert_completed, exit_status, filled,
                     intro, piped_output, question, scratch, typed)
from pty_terminal import (compile_entry, korean_env, quiet_pty, read_rest, read_until,
                          run_as_terminal, run_on_pty, terminfo_clear, width_question)
from terminal_bytes import XTERM, assert_ended, assert_wrote, expected, on_screen

# Home, erase the screen, erase the scrollback: for a terminal not described.
ANSI_CLEAR = b"\033[H\033[2J\033[3J"

# A terminal whose clear asks for two seconds of padding: at the speed of a
# pseudo-terminal that is some 7680 bytes, more than the program keeps.
SLOW_CLEAR = "slowclear|a terminal that clears slowly,\n\tclear=\\E[H\\E[2J$<2000>, lines#24, cols#80,\n"
CLEAR_ROOM = 1024

@pytest.fixture(scope="module")
def xterm_clear():
    """What clear(1) writes for xterm."""
    return terminfo_clear(XTERM)


@pytest.fixture(scope="module")
def entries():
    """A terminfo directory with slowclear compiled in it."""
    with scratch() as d:
        compile_entry(SLOW_CLEAR, d)
        yield d


# TERM (None: unset), locale, the clear expected (a terminfo entry's, or
# the bytes), texts converted to UTF-8?
CLEARS = {
    "xterm-256color_C.UTF-8": (XTERM, "C.UTF-8", XTERM, True),
    # Its clear asks for padding, which must not show as text; no E3.
    "vt100_C.UTF-8": ("vt100", "C.UTF-8", "vt100", True),
    "dumb_C.UTF-8": ("dumb", "C.UTF-8", b"", True),
    "unset_C.UTF-8": (None, "C.UTF-8", ANSI_CLEAR, True),
    "no-such-terminal_C.UTF-8": ("no-such-terminal", "C.UTF-8", ANSI_CLEAR, True),
    "xterm-256color_ko_KR.UTF-8": (XTERM, "ko_KR.UTF-8", XTERM, True),
    "xterm-256color_ko_KR.EUC-KR": (XTERM, "ko_KR.EUC-KR", XTERM, False),
    "xterm-256color_ko_KR.CP949": (XTERM, "ko_KR.CP949", XTERM, False),
    # A clear longer than the program keeps is cut, not overrun.
    "slowclear_C.UTF-8": ("slowclear", "C.UTF-8", "slowclear", True),
}


@pytest.mark.parametrize("term, locale, clear, shown", CLEARS.values(), ids=CLEARS.keys())
def test_clear_and_encoding(exe, scratch_dir, locales, entries, term, locale, clear, shown):
    env = dict(korean_env(locale, locales), TERMINFO=entries)
    if term:
        env["TERM"] = term
    if isinstance(clear, str):
        clear = terminfo_clear(clear, dict(os.environ, TERMINFO=entries))
        if term == "slowclear":
            assert len(clear) > CLEAR_ROOM, f"slowclear clears in {len(clear)} bytes"
            clear = clear[:CLEAR_ROOM]
    out, status = run_on_pty([exe], scratch_dir, env, COMPLETE)
    assert_wrote(out, expected(clear, shown))
    if term == "dumb":
        assert b"\033" not in out, "an escape byte reached a dumb terminal"
    assert_completed(status, scratch_dir)


# ㅛ typed on a terminal, in the terminal's set and in the other form, and
# typed while the program awaits the box character's width (a terminal
# that never answers): locale, the bytes typed, TERM.
HANGUL_Y = {
    "ko_KR.CP949": ("ko_KR.CP949", "ㅛ".encode("cp949"), None),
    "ko_KR.EUC-KR": ("ko_KR.EUC-KR", "ㅛ".encode("cp949"), None),
    "ko_KR.UTF-8": ("ko_KR.UTF-8", "ㅛ".encode(), None),
    "ko_KR.UTF-8_typed_in_cp949": ("ko_KR.UTF-8", "ㅛ".encode("cp949"), None),
    "ko_KR.CP949_typed_in_utf_8": ("ko_KR.CP949", "ㅛ".encode(), None),
    "ko_KR.UTF-8_typed_while_asked": ("ko_KR.UTF-8", "ㅛ".encode(), XTERM),
    "ko_KR.CP949_typed_while_asked": ("ko_KR.CP949", "ㅛ".encode("cp949"), XTERM),
}


@pytest.mark.parametrize("locale, key, term", HANGUL_Y.values(), ids=HANGUL_Y.keys())
def test_hangul_y_typed_starts_as_y(exe, locales, locale, key, term):
    """The same bytes on the terminal, Exam.txt and status as the run typed
    with y, the rest of the line the first answer."""
    env = korean_env(locale, locales)
    if term:
        env["TERM"] = term
    given = answers(3)
    seen = {}
    for first in (b"y", key):
        def play(master, attrs, p):
            os.write(master, first + typed(*given))
            return read_rest(master, p)
        # Its controlling terminal, so that the question is asked where
        # TERM allows it.
        with scratch() as d:
            out, status = run_as_terminal([exe], d, env, play)
            seen[first] = (out, status, answer_file(d))
    assert seen[b"y"][1:] == (0, answer_lines(*given))
    if term:
        ask, _ = width_question(term, locale.endswith("UTF-8"))
        assert seen[b"y"][0].startswith(ask), "the width not asked"
    assert seen[key] == seen[b"y"]


# Terminals whose character set has no Hangul: KOI8-R has the box
# characters, ISO-8859-1 has neither.
WITHOUT_HANGUL = {"ru_RU.KOI8-R": "koi8_r", "en_US.ISO-8859-1": "latin_1"}


@pytest.mark.parametrize("locale", WITHOUT_HANGUL)
def test_a_set_without_hangul(exe, scratch_dir, locales, xterm_clear, locale):
    """A character the terminal's set lacks is a question mark for each
    column it takes, so that the box still closes, each box character with
    its filler; nothing is asked, since no box character there is ever
    drawn two columns wide."""
    charset = WITHOUT_HANGUL[locale]

    def received(text):
        out = b""
        for c in filled(text).replace("\n", "\r\n"):
            try:
                out += c.encode(charset)
            except UnicodeEncodeError:
                out += b"?" * (2 if unicodedata.east_asian_width(c) in "WF" else 1)
        return out
    def play(master, attrs, p):
        os.write(master, COMPLETE)
        return read_rest(master, p)
    # Its controlling terminal, so that only the set keeps the question away.
    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play)
    want = (received(intro()) + xterm_clear
            + b"".join(xterm_clear + received(question(n)) for n in range(COUNT)))
    assert_wrote(out, want)
    rows = out.split(b"\r\n")[:9]
    assert {len(r.rstrip(b" ").decode(charset)) for r in rows} == {77}, "the box not closed"
    assert_completed(status, scratch_dir)


@pytest.mark.parametrize("locale", ["C.UTF-8", "ko_KR.EUC-KR"])
@pytest.mark.parametrize("columns", [80, 77, 71, 60, 43, 40, 14, 120, 0])
def test_width(exe, scratch_dir, locales, xterm_clear, columns, locale):
    """A terminal narrower than a question line breaks it at a blank, rows
    that fill it exactly included, and the banner fits those narrower than
    it; one of 120, or of no size, is written the lines whole. In UTF-8
    and as held."""
    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_on_pty([exe], scratch_dir, env, COMPLETE, columns=columns)
    assert_wrote(out, expected(xterm_clear, locale == "C.UTF-8", columns=columns))
    assert_completed(status, scratch_dir)


def test_output_to_a_file_input_from_a_40_column_terminal(exe, scratch_dir, locales, spawn):
    """exam > out.txt typed in a 40-column terminal: the width is that of
    standard output, which has none, so the file gets every line whole,
    as a pipe does, and nothing of the terminal."""
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    out, status = typed_output_to_a_file(exe, scratch_dir, env, spawn, 40, COMPLETE)
    assert_wrote(out, piped_output(COUNT))
    assert_completed(status, scratch_dir)


def typed_output_to_a_file(exe, d, env, spawn, columns, keys):
    """exam > out.txt in d, typed at a terminal of columns: what out.txt
    holds, and the exit status."""
    master, slave, _ = quiet_pty(columns)
    try:
        with open(os.path.join(d, "out.txt"), "wb") as out:
            p = spawn([exe], stdin=slave, stdout=out, stderr=slave, cwd=d, env=env,
                      start_new_session=True)
        os.write(master, keys)
        status = exit_status(p)
    finally:
        os.close(slave)
        os.close(master)
    with open(os.path.join(d, "out.txt"), "rb") as f:
        return f.read(), status


@pytest.mark.parametrize("input_from", ["a_pipe_output_to_a_terminal",
                                        "a_terminal_output_to_a_file"])
def test_ctrl_z_byte_as_the_input_is(exe, scratch_dir, locales, spawn, input_from):
    """A Ctrl+Z byte acts as the input's kind says, whatever the output
    is: from a pipe it ends all input, though the screen is a terminal;
    typed at a terminal (Ctrl+V Ctrl+Z) it drops the rest of its line
    only, though the output goes to a file."""
    env = dict(korean_env("C.UTF-8", locales), TERM=XTERM)
    keys = b"y\n1 \x1a9\n" + typed(*ANSWERS[1:])
    if input_from == "a_pipe_output_to_a_terminal":
        # The rest in a write of its own, once question 2 is shown, as it
        # would come typed.
        def play(master, attrs, p):
            p.stdin.write(keys[:7])
            p.stdin.flush()
            # All that came, however slowly: a read short of the prompt
            # is kept too.
            out, prompt, end = b"", ANSWER_PROMPT.encode(), time.monotonic() + 10
            while out.count(prompt) < 2 and time.monotonic() < end:
                if select.select([master], [], [], 0.05)[0]:
                    out += os.read(master, 65536)
            try:
                p.stdin.write(keys[7:])
                p.stdin.close()
            except BrokenPipeError:  # ended, as it must, without waiting for it
                pass
            return out + read_rest(master, p)
        out, status = run_as_terminal([exe], scratch_dir, env, play, stdin=subprocess.PIPE)
        assert_wrote(out, expected(terminfo_clear(XTERM), True, questions=2, refused=True))
        assert_ended(status, scratch_dir, 1, b"1 \r\n")
        return
    out, status = typed_output_to_a_file(exe, scratch_dir, env, spawn, 80,
                                         keys.replace(b"\x1a", b"\x16\x1a"))
    assert_wrote(out, piped_output(COUNT))
    assert_completed(status, scratch_dir)


@pytest.mark.parametrize("drawn", [1, 2], ids=["box_characters_1_wide", "box_characters_2_wide"])
@pytest.mark.parametrize("locale", ["C.UTF-8", "ko_KR.EUC-KR"])
@pytest.mark.parametrize("columns", [80, 78, 77, 60, 50, 46, 45, 40])
def test_opening_screen(exe, scratch_dir, locales, columns, locale, drawn):
    """The opening screen on a terminal that tells how wide it draws a box
    character, at widths about the box's own: from 78 columns up the box
    as it is, below that a box as wide as whole box characters allow, and
    below the widest text and its edges the texts alone. One column wide
    in UTF-8 and EUC-KR (the fillers), two in both (as held in EUC-KR)."""
    probe, erase = width_question(XTERM, locale == "C.UTF-8")

    def play(master, attrs, p):
        assert read_until(master, probe) is not None, "never asked"
        os.write(master, b"\033[12;5R\033[12;%dR" % (5 + drawn))
        out = read_until(master, START_PROMPT.encode()) or b""
        p.send_signal(signal.SIGTERM)
        return probe + out

    env = dict(korean_env(locale, locales), TERM=XTERM)
    out, status = run_as_terminal([exe], scratch_dir, env, play, columns=columns)
    assert_wrote(out, probe + erase + on_screen(intro(columns), locale == "C.UTF-8", drawn == 1))
    assert_ended(status, scratch_dir, -signal.SIGTERM, None)


# Where the C library keeps its converters (gconv modules): Debian's and
# Fedora's places, and the other multiarch ones.
GCONV_DIRS = ("/usr/lib/*/gconv", "/usr/lib64/gconv", "/usr/lib/gconv", "/lib/*/gconv",
              "/lib64/gconv")


def without_converters(argv):
    """argv run where the C library finds none of its converters, as on a
    system without them (Fedora's glibc-gconv-extra not installed): each
    directory of them covered by an empty one, in a mount namespace of its
    own."""
    dirs = sorted({os.path.realpath(d) for pattern in GCONV_DIRS for d in glob.glob(pattern)
                   if os.path.isdir(d)})
    if not dirs:
        pytest.skip("no directory of the C library's converters found to hide")
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip(f"no namespace to hide the converters in: {probe.stderr.decode().strip()}")
    hide = 'for d in $DIRS; do mount -t tmpfs none "$d" || exit 99; done; exec "$@"'
    return ["unshare", "-rm", "env", "DIRS=" + " ".join(dirs), "sh", "-c", hide, "sh", *argv]


NO_CONVERTER = ("the C library has no converter from CP949 to this terminal's set: install its "
                "converters (glibc-gconv-extra on Fedora, RHEL and Rocky Linux)")
# A terminal's locale, and the set that the program then names; None where
# the quiz goes on without converters: the set takes the texts as held, or
# is UTF-8, which the C library writes without one.
SETS_WITHOUT_CONVERTERS = {
    "C.UTF-8": None,
    "ru_RU.KOI8-R": "KOI8-R",
    "ko_KR.EUC-KR": None,
    "ko_KR.CP949": None,
}


@pytest.mark.native
@pytest.mark.parametrize("locale, named", SETS_WITHOUT_CONVERTERS.items(),
                         ids=SETS_WITHOUT_CONVERTERS.keys())
def test_a_terminal_without_the_converter_it_needs(exe, scratch_dir, locales, xterm_clear,
                                                   locale, named):
    """Texts that cannot be converted are not written as CP949 bytes that
    the terminal would show as nonsense: the program says so, naming what to
    install, and ends with status 69 before the banner, Exam.txt as it was.
    A Korean terminal is written the texts as held, as ever, and a UTF-8
    one the texts converted."""
    env = dict(korean_env(locale, locales), TERM=XTERM)
    old = b"1 \r\n"
    with open(os.path.join(scratch_dir, "Exam.txt"), "wb") as f:
        f.write(old)
    out, status = run_on_pty(without_converters([exe]), scratch_dir, env, COMPLETE)
    if named is None:
        assert_wrote(out, expected(xterm_clear, "UTF-8" in locale))
        assert_completed(status, scratch_dir)
        return
    # On POSIX a message ends in LF alone, as the terminal driver expects.
    assert_wrote(out, f"exam: {named}: {NO_CONVERTER}\n".encode())
    assert_ended(status, scratch_dir, EXIT_UNSHOWN, old)


def without_the_module(name, argv):
    """argv run where the C library lacks the one converter module name,
    the others there (the one from CP949 among them): its file covered by
    an empty one, in a mount namespace of its own."""
    files = sorted({os.path.realpath(f) for pattern in GCONV_DIRS
                    for f in glob.glob(os.path.join(pattern, name))})
    if not files:
        pytest.skip(f"no {name} among the C library's converters to hide")
    probe = subprocess.run(["unshare", "-rm", "true"], capture_output=True)
    if probe.returncode != 0:
        pytest.skip(f"no namespace to hide the converter in: {probe.stderr.decode().strip()}")
    hide = 'for f in $FILES; do mount --bind /dev/null "$f" || exit 99; done; exec "$@"'
    return ["unshare", "-rm", "env", "FILES=" + " ".join(files), "sh", "-c", hide, "sh", *argv]


@pytest.mark.native
def test_a_terminal_without_the_converter_to_its_own_set(exe, scratch_dir, locales):
    """The converter from CP949 is there, the one to the terminal's set is
    not: the texts cannot reach it either, and the program says so."""
    env = dict(korean_env("ru_RU.KOI8-R", locales), TERM=XTERM)
    old = b"1 \r\n"
    with open(os.path.join(scratch_dir, "Exam.txt"), "wb") as f:
        f.write(old)
    out, status = run_on_pty(without_the_module("KOI8-R.so", [exe]), scratch_dir, env,
                             COMPLETE)
    assert_wrote(out, f"exam: KOI8-R: {NO_CONVERTER}\n".encode())
    assert_ended(status, scratch_dir, EXIT_UNSHOWN, old)
