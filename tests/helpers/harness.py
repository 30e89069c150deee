"""What the quiz shows, written out independently of the program's sources,
and how to run it in a scratch directory."""

import contextlib
import ctypes
import errno
import fcntl
import os
import re
import signal
import struct
import subprocess
import tempfile
import termios
import threading
import time
import unicodedata

BOX_H, BOX_V = "─", "│"


BANNER_TEXTS = [
    "Programming Exam / C Laguege",
    "Written by the exam project",
    "Revised by the exam project, 2026-12-16",
    "",
    '//scanf_s("%d", ex[0]); // Not used VC2010',
    "https://en.cppreference.com/w/c/io/fscanf",
    "",
]


def box(inner):
    """The banner in a box with inner columns between its edges."""
    return (["┌" + BOX_H * (inner // 2) + "┐"]
            + [BOX_V + text.ljust(inner) + BOX_V for text in BANNER_TEXTS]
            + ["└" + BOX_H * (inner // 2) + "┘"])


BANNER = box(74)
# The banner's texts without the box, each on a row of its own, whole.
TEXTS_ALONE = ["Programming Exam / C Laguege",
               "Written by the exam project",
               "Revised by the exam project, 2026-12-16",
               "",
               '//scanf_s("%d", ex[0]); // Not used VC2010',
               "https://en.cppreference.com/w/c/io/fscanf",
               ""]
# The banner on a terminal narrower than it: a box as wide as the terminal
# allows in whole box characters, or, narrower than the widest text and its
# edges, the texts alone, broken at a blank as a question is.
NARROW_BANNER = {
    77: box(72),
    71: box(66),
    60: box(56),
    50: box(46),
    46: box(42),
    45: TEXTS_ALONE,
    43: TEXTS_ALONE,
    40: ["Programming Exam / C Laguege",
         "Written by the exam project",
         "Revised by the exam project, 2026-12-16",
         "",
         '//scanf_s("%d", ex[0]); // Not used',
         "VC2010",
         "https://en.cppreference.com/w/c/io/fscanf",
         ""],
    14: ["Programming",
         "Exam / C",
         "Laguege",
         "Written by the",
         "exam project",
         "Revised by the",
         "exam project,",
         "2026-12-16",
         "",
         '//scanf_s("%d",',
         "ex[0]); // Not",
         "used VC2010",
         "https://en.cppreference.com/w/c/io/fscanf",
         ""],
}
START_PROMPT = "Are You Ready?(Y/N) : "
CLOSING_WORD = "종료!"
# The banner's columns and the narrowest box (quiz/texts.h), and the exit
# statuses besides 0: an answer refused, answers not written, a terminal
# that cannot be shown the texts.
BANNER_COLUMNS, NARROWEST_BOX = 78, 46
EXIT_REFUSED, EXIT_LOST = 1, 2
# A terminal that cannot be shown the texts: a converter missing.
EXIT_UNSHOWN = 69
# A command line the program does not take; a question file it cannot ask
# or cannot read.
EXIT_USAGE, EXIT_BAD_FILE, EXIT_NO_FILE = 64, 65, 66
# Marking: answer files that were none, named and left out, the rest marked.
EXIT_LEFT_OUT = 3
# --answers: a folder where the examinee's answer file cannot be made.
EXIT_NO_FOLDER = 73
# --answers and --student-number: the number's prompt and its fault, and
# what the examinee is told where the folder takes no file.
STUDENT_NUMBER_PROMPT = "학번 : "
STUDENT_NUMBER_WRONG = "학번은 숫자 4~12자리입니다. 다시 입력하십시오."
ANSWERS_UNSAVED = "답안을 저장할 수 없습니다. 감독자에게 알리십시오."
# The help, which a fault on the command line shows on standard error.
USAGE = ("usage: exam [-q file] [--answers=dir [--student-number]]\n"
         "       exam [--csv] --mark key file ...\n"
         "       exam --copy key > copy\n"
         "       exam --help | --version\n"
         "  -q file, --questions=file  ask the questions of file, written in the\n"
         "                             Aiken format, instead of the built-in ones\n"
         "  --answers=dir              save the answers in dir, in a new file named\n"
         "                             for the examinee's login name\n"
         "  --student-number           name that file for a student number, asked\n"
         "                             after the start prompt\n"
         "  --mark=key file ...        mark the answer files against key, a question\n"
         "                             file with an ANSWER line for every question\n"
         "  --csv                      write the marks as CSV, for a spreadsheet\n"
         "  --copy=key                 write the examinees' copy of key to standard\n"
         "                             output: each ANSWER line emptied, its line end\n"
         "                             kept, so that the line numbers match\n"
         "  --help                     show this help\n"
         "  --version                  show the name and the version\n")
# The same in Korean, from the program's catalogue, where the user's
# language is Korean.
USAGE_KO = ("사용법: exam [-q 문제파일] [--answers=디렉터리 [--student-number]]\n"
            "       exam [--csv] --mark 정답파일 답안파일 ...\n"
            "       exam --copy 정답파일 > 사본\n"
            "       exam --help | --version\n"
            "  -q 문제파일, --questions=문제파일\n"
            "                             내장 문제 대신, Aiken 형식으로 쓴 문제 파일의\n"
            "                             문제를 냅니다\n"
            "  --answers=디렉터리         답안을 디렉터리 안에 새 파일로 저장합니다.\n"
            "                             파일 이름은 응시자의 로그인 이름입니다\n"
            "  --student-number           시작 질문 뒤에 학번을 묻고, 그 학번을 파일\n"
            "                             이름으로 씁니다\n"
            "  --mark=정답파일 답안파일 ...\n"
            "                             답안 파일을 정답 파일에 맞추어 채점합니다.\n"
            "                             정답 파일은 모든 문제에 ANSWER 줄이 있는\n"
            "                             문제 파일입니다\n"
            "  --csv                      채점 결과를 스프레드시트용 CSV로 씁니다\n"
            "  --copy=정답파일            정답 파일에서 ANSWER 줄을 비운 응시자용 사본을\n"
            "                             만들어 표준 출력에 씁니다. 줄 끝은 남기므로\n"
            "                             줄 번호가 정답 파일과 맞습니다\n"
            "  --help                     이 도움말을 보여 줍니다\n"
            "  --version                  이름과 버전을 보여 줍니다\n")
# The pause after the closing word of a declined start, in seconds; the
# program's own in quiz/texts.cpp, pinned in tests/unit/texts_test.cpp, stated
# by the manual page and the guide from the build and by the README, which
# test_documents.py checks.
DECLINE_PAUSE = 1.5
# What a timed decline may take beyond the pause, measured from the moment
# the reply was read or the closing word seen, so that no start of the
# program, Wine's included, is in it: the exit and the test's own polling.
# The fault it is for is a pause grown by half (3 s for 1.5 s): the slack
# stays short of the 1.5 s that adds. Where no such moment can be seen,
# the whole run is bounded, only against a pause that never ends, short of
# the run's own limit: a busy machine has taken Wine 18 s to start.
PAUSE_SLACK, ENDLESS_PAUSE = 1.0, 45


def load():
    """The machine's load, for a message on a time: was it the program or
    the machine?"""
    return "load average %.2f, %.2f, %.2f" % os.getloadavg()


def assert_took(took, most, what, fault):
    """took s is at most most s, the bound against fault."""
    assert took <= most, (f"{what} took {took:.2f} s, over its bound of {most:.2f} s, "
                          f"which is there for {fault}; {load()}")


def assert_paused(took, since=None, what="the decline", asleep=None):
    """took s, from before what began to its end, is at least the pause.
    The pause itself, asleep s (watch_sleeping) where the program's sleep
    is seen, or else since s, from a moment at or before it began (the
    reply read, the closing word seen) to the end, is at most the pause
    and PAUSE_SLACK; without either, took is only short of an endless
    pause."""
    assert took >= DECLINE_PAUSE - 0.05, \
        f"{what} ended after {took:.2f} s, before its pause of {DECLINE_PAUSE} s; {load()}"
    fault = f"a pause longer than {DECLINE_PAUSE} s"
    if asleep is not None:
        assert_took(asleep, DECLINE_PAUSE + PAUSE_SLACK, what + ", asleep", fault)
    elif since is not None:
        assert_took(since, DECLINE_PAUSE + PAUSE_SLACK, what + " from its reply", fault)
    else:
        assert_took(took, ENDLESS_PAUSE, what, "a pause that never ends")


# The system calls of a sleep on x86-64: nanosleep, clock_nanosleep.
SLEEPS = ("35", "230")


def watch_sleeping(pid):
    """Watches process pid's system calls, however busy the machine, until
    the function returned is called: it gives the seconds from the first
    time the process was seen asleep to the last, where a busy machine can
    only shorten them; None where its calls cannot be read (the Windows
    program's are Wine's)."""
    seen, done = [], threading.Event()

    def watch():
        first = True
        while not done.is_set():
            try:
                with open(f"/proc/{pid}/syscall") as f:
                    call = f.read().split()[:1]
            except PermissionError:
                # Hidden from the start, or the process is ending.
                if first:
                    seen.append(None)
                return
            except OSError:
                return
            first = False
            if call and call[0] in SLEEPS:
                seen.append(time.monotonic())
            time.sleep(0.005)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()

    def asleep():
        done.set()
        watcher.join()
        if None in seen:
            return None
        return seen[-1] - seen[0] if seen else 0.0
    return asleep


QUESTIONS = [
    (":> 1. 다음 중, 반복문이 아닌 문법은 무엇인가.",
     ":> - 1. while문 / 2. switch문 / 3. do ~ while문 / 4. for문"),
    (":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가.",
     ":> - 1. a / 2. *a / 3. &a / 4. &a[0]"),
    (":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가.",
     ":> - 1. strlen / 2. strcpy / 3. strncpy / 4. strcat"),
]
# How many questions a complete run answers; every complete run's input,
# its Exam.txt and every loop over the questions follow it.
COUNT = len(QUESTIONS)


# The count as the documents and package descriptions word it, in English
# and before a Korean counter (세 문항).
COUNT_WORD, COUNT_KOREAN = {2: ("two", "두"), 3: ("three", "세"), 4: ("four", "네"),
                            5: ("five", "다섯"), 6: ("six", "여섯"), 7: ("seven", "일곱"),
                            8: ("eight", "여덟"), 9: ("nine", "아홉"), 10: ("ten", "열")}[COUNT]


def answers(first=1):
    """An answer for each question: first, then on from it, 4 followed by 1."""
    return tuple((first - 1 + n) % 4 + 1 for n in range(COUNT))


def typed(*given, end=b"\n"):
    """The answers given, each typed on a line of its own."""
    return b"".join(b"%d%s" % (a, end) for a in given)


def answer_lines(*given):
    """Exam.txt for the answers given: a line each, the digit, a blank, CR LF."""
    return b"".join(b"%d \r\n" % a for a in given)


# A complete run: its reply and answers, and the Exam.txt they leave.
ANSWERS = answers()
COMPLETE = b"y\n" + typed(*ANSWERS)
COMPLETED = answer_lines(*ANSWERS)


def marks(text):
    """The columns of a line's marks (":> 2. ", ":> - 1. "): its first
    words, none with a letter or a wide character, to the number with a
    full stop that ends them; 0 for a line without."""
    at = 0
    for word in text.split(" ")[:-1]:
        at += len(word) + 1
        if not word.isascii() or any(c.isalpha() for c in word):
            return 0
        if word[:-1].isdigit() and word.endswith("."):
            return at
    return 0


def rows(text, columns):
    """The rows of a question or choice line on a terminal that many columns
    wide (None: of no known width): what fits stays whole; otherwise it is
    broken at blanks, each row as full as it goes, the rest under the text
    after the marks, or at the left edge where that indent would take more
    than half the row. A word too wide for the room stands alone on a row.
    Columns are CP949's, a Hangul syllable two."""
    def width(s):
        return len(s.encode("cp949"))
    if not columns or width(text) <= columns:
        return [text]
    # A line indented by blanks of its own goes on under its text.
    own = len(text) - len(text.lstrip(" "))
    hang = own or marks(text)
    indent = hang if hang * 2 <= columns else 0
    words = text[own:].split(" ")
    out, row, lead = [], words[0], own
    for word in words[1:]:
        if lead + width(row) + 1 + width(word) <= columns:
            row += " " + word
        else:
            out.append(" " * lead + row)
            row, lead = word, indent
    return out + [" " * lead + row]


ANSWER_PROMPT = ":> - - 답 : "
OUT_OF_RANGE = "범위를 벗어 난 숫자입니다."
# Where the program's own console window would close at an end with a
# message (Windows), once the answers are written; pinned as bytes in
# tests/unit/texts_test.cpp, quoted by the guide from the build and by the
# README, which test_documents.py checks.
CLOSE_PROMPT = "창을 닫으려면 Enter 키를 누르십시오."


# How long a case that expects more from the program waits for it to
# write anything, and how long the program may sit at a prompt, reading,
# with the input it was given gone: past either, it waits where the case
# did not expect, and the case fails at once rather than at its time limit.
QUIET, UNANSWERED = 5.0, 1.0


def waiting_at(text):
    """Where the program waits in what it showed: the last question by its
    line, or the start prompt."""
    for line in reversed(text.replace("\r", "").split("\n")):
        # After a clear, whatever its bytes.
        found = re.search(r":> (\d+)\. .*", line)
        if found:
            return f"question {found[1]} ({found[0].strip()!r})"
    return "the start prompt" if START_PROMPT in text else "no question yet"


def decoded(out):
    """A terminal's bytes as text, UTF-8 or else as held."""
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError:
        return out.decode("cp949", "replace")


def at_a_prompt(out):
    """The bytes a terminal received end with a prompt, nothing typed after it."""
    return out.endswith((START_PROMPT.encode(), ANSWER_PROMPT.encode("utf-8"),
                         ANSWER_PROMPT.encode("cp949")))


def assert_not_stuck(out, pid, quiet):
    """The program that wrote out, quiet s ago the last of it, is not
    waiting where a case that expects more did not expect: at a prompt,
    reading its input, for UNANSWERED s, or silent for QUIET s."""
    unanswered = quiet >= UNANSWERED and at_a_prompt(out) and reading_stdin(pid)
    assert not unanswered and quiet < QUIET, (
        f"the program waits at {waiting_at(decoded(out))}, silent for {quiet:.1f} s"
        f"{', reading at a prompt that the case does not answer' if unanswered else ''}; "
        f"{load()}; it wrote, last: {decoded(out)[-200:]!r}")


def held(text):
    """Text as the program writes it: CP949 with CR LF line ends."""
    return text.replace("\n", "\r\n").encode("cp949")


def filled(text):
    """Text as a terminal with one-column boxes must show it: each box
    character is followed by a filler that keeps the CP949 columns."""
    out = ""
    for c in text:
        out += c
        if "\u2500" <= c <= "\u257f":
            out += "─" if c in "─┌└" else " "
    return out


def intro(columns=None):
    """The opening screen as written; on a terminal of that many columns,
    as it fits there."""
    shown = NARROW_BANNER.get(columns, BANNER)
    return "".join(row + "\n" for row in shown) + START_PROMPT


def question(n, columns=None):
    """Question n as written; on a terminal of that many columns, as it
    breaks there."""
    shown = rows(QUESTIONS[n][0], columns) + rows(QUESTIONS[n][1], columns)
    return "".join(row + "\n" for row in shown) + ANSWER_PROMPT


TAB = 4


def expanded(text):
    """A text's tabs set out in blanks, to the next multiple of TAB columns
    from its start (CP949's columns, a Hangul syllable two)."""
    out = ""
    for c in text:
        if c == "\t":
            out += " " * (TAB - len(out.encode("cp949")) % TAB)
        else:
            out += c
    return out


def sheet_of(questions, columns=None):
    """A question file's questions, each (text, choices), as the quiz sets
    them out: as the built-in sheet's are, a text's further lines under its
    first, and the choices one a line where their line is wider than the
    terminal or a choice holds " / "."""
    out = []
    for n, (text, choices) in enumerate(questions, 1):
        mark = f":> {n}. "
        first, *further = text.split("\n")
        lines = [mark + expanded(first)] + [" " * len(mark) + expanded(t) for t in further]
        each = [f"{i}. {expanded(c)}" for i, c in enumerate(choices, 1)]
        joined = ":> - " + " / ".join(each)
        if " / " in "".join(map(expanded, choices)) or (
                columns and len(joined.encode("cp949")) > columns):
            out.append(("\n".join(lines), "\n".join(":> - " + e for e in each)))
        else:
            out.append(("\n".join(lines), joined))
    return out


def sheet_output(sheet, columns=None):
    """The text of a complete run on that sheet, on a terminal of that many
    columns, or piped."""
    return intro(columns) + "".join(
        "".join(row + "\n" for part in (line + "\n" + choices).split("\n")
                for row in rows(part, columns))
        + ANSWER_PROMPT for line, choices in sheet)


def piped_output(shown, refused=False, declined=False):
    """Standard output of a piped run that showed `shown` questions."""
    text = intro()
    if declined:
        return held(text + CLOSING_WORD + "\n")
    text += "".join(question(n) for n in range(shown))
    if refused:
        text += OUT_OF_RANGE + "\n"
    return held(text)


def told(exe, text):
    """What the program tells the instructor (the usage, a message, the
    marking table), as its bytes: on POSIX in the locale's set, UTF-8 in
    the tests' environment, with LF line ends; on Windows in CP949 with
    CR LF, as the quiz's texts."""
    if exe.endswith(".exe"):
        return text.replace("\n", "\r\n").encode("cp949")
    return text.encode("utf-8")


def told_text(exe, data, encoding=None):
    """The text of told(exe, ...)'s bytes, its line ends LF; natively in
    encoding (UTF-8 unless given), with no CR in it."""
    if exe.endswith(".exe"):
        return data.decode(encoding or "cp949").replace("\r\n", "\n")
    assert b"\r" not in data, "a CR in the instructor's text on POSIX"
    return data.decode(encoding or "utf-8")


def warning(exe, posix, windows):
    """The whole message on the answer file, with the system's reason: the
    C library's text natively, Windows' (as Wine words it) for a .exe."""
    why = windows if exe.endswith(".exe") else posix
    return told(exe, "exam: Exam.txt: " + why + "\n")


# Wine's 32-bit loader, for the 32-bit program; EXAM_WINE may name another.
WINE = os.environ.get("EXAM_WINE", "/usr/lib/wine/wine")


WINESERVER = "/usr/lib/wine/wineserver64"


def stop_wine(env=None):
    """Stops the Wine server of env's prefix, and waits until it has gone."""
    for flag in ("-k", "-w"):
        subprocess.run([WINESERVER, flag], env=env, capture_output=True)


# Wine's command interpreter, and a Unix path as Wine's programs see it.
WINE_CMD = r"C:\windows\system32\cmd.exe"


def tracked(source):
    """The files of the release in source that are there: those git tracks
    in a checkout, or in an unpacked source tarball, which is none, those
    its MANIFEST names."""
    if os.path.exists(os.path.join(source, ".git")):
        out = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True,
                             check=True).stdout.decode().split("\0")
    else:
        with open(os.path.join(source, "MANIFEST"), encoding="utf-8") as f:
            out = f.read().split("\n")
    return [f for f in out if f and os.path.lexists(os.path.join(source, f))]


def copy_tracked(source, where):
    """Copies the release's files in source (tracked), as they stand, into
    where."""
    for f in tracked(source):
        os.makedirs(os.path.join(where, os.path.dirname(f)), exist_ok=True)
        subprocess.run(["cp", "-P", "--preserve=mode", os.path.join(source, f),
                        os.path.join(where, f)], check=True)


# The widest line of a Windows guide, in display columns.
GUIDE_COLUMNS = 72


def display_columns(text):
    """The columns text takes on a screen, a wide character (Hangul) two."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def step_problems(lines):
    """What is wrong with the numbered steps among a guide's lines: each
    list counts from 1, one number a step, and a step's further lines stand
    under its text, not under its number."""
    errors, number, indent = [], 0, None
    for line in lines:
        step = re.match(r"( +)(\d+)\. +", line)
        if step and not (indent and line.startswith(indent)):
            if int(step[2]) not in (number + 1, 1):
                errors.append(f"step {step[2]} after step {number}: {line!r}")
            number, indent = int(step[2]), " " * step.end()
        elif not line.strip():
            indent = None
        elif indent and not (line.startswith(indent) and line[len(indent)] != " "):
            errors.append(f"not under the text of step {number}: {line!r}")
    return errors


def guide_problems(name, data, *said):
    """What is wrong with the bytes of a Windows guide: UTF-8 with its mark,
    which Notepad takes for UTF-8 whatever the code page, CR LF line ends,
    lines no wider than GUIDE_COLUMNS on a screen, and each of said in its
    text."""
    errors = []
    if not data.startswith(b"\xef\xbb\xbf"):
        errors.append(f"{name} does not start with UTF-8's mark")
    if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
        errors.append(f"{name} does not end its lines with CR LF")
    try:
        text = data[3:].decode("utf-8")
    except UnicodeDecodeError as e:
        return errors + [f"{name} is not UTF-8: {e}"]
    wide = [line for line in text.split("\r\n") if display_columns(line) > GUIDE_COLUMNS]
    if wide:
        errors.append(f"{name} has lines wider than {GUIDE_COLUMNS} columns: {wide[:2]}")
    errors += [f"{name}: {e}" for e in step_problems(text.split("\r\n"))]
    text = " ".join(text.split())
    return errors + [f"{name} does not say {s!r}" for s in said if s not in text]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def beside(exe, name):
    """A helper program built beside the program under test, as a .exe
    beside a .exe."""
    return os.path.join(os.path.dirname(exe), name + (".exe" if exe.endswith(".exe") else ""))


def command(exe):
    """The program as a list for subprocess; a .exe runs under Wine."""
    return [WINE, exe] if exe.endswith(".exe") else [exe]


def answer_file(d):
    """The bytes of Exam.txt in directory d, or None when there is none."""
    path = os.path.join(d, "Exam.txt")
    return open(path, "rb").read() if os.path.exists(path) else None


def wait_until(test, timeout=20, step=0.005):
    """True once test() holds, False when it has not within timeout s."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(step)
    return False


def assert_completed(status, d):
    """A complete run of ANSWERS ended with status in d."""
    assert status == 0, f"status {status}"
    assert answer_file(d) == COMPLETED


def environment():
    return dict(os.environ, WINEDEBUG="-all")


def scratch():
    return tempfile.TemporaryDirectory(prefix="exam-")


@contextlib.contextmanager
def fed_in_pieces(path, data, piece=4096, pause=0.001):
    """A FIFO at path through which data comes in pieces, a pause after
    each, as from a process substitution, <(cat file): a reader gets a
    piece at a time, never the whole at once as from a plain file. Pieces
    of a page, so that one ends where a file's limit does. The writer
    waits for a reader, and stops when the reader goes."""
    os.mkfifo(path)
    done = threading.Event()

    def feed():
        fd = None
        while fd is None and not done.is_set():
            try:
                fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as e:
                if e.errno != errno.ENXIO:
                    raise
                time.sleep(0.001)
        if fd is None:
            return
        os.set_blocking(fd, True)
        try:
            for at in range(0, len(data), piece):
                os.write(fd, data[at:at + piece])
                time.sleep(pause)
        except BrokenPipeError:
            pass
        finally:
            os.close(fd)

    writer = threading.Thread(target=feed, daemon=True)
    writer.start()
    try:
        yield path
    finally:
        done.set()
        writer.join()


def complete_run(exe):
    """A copy of the program completes a quiz on piped input: the whole
    text, the answers, status 0."""
    with scratch() as d:
        r = run(exe, b"y\n" + typed(*answers(2)), d)
        assert (r.returncode, r.stderr) == (0, b"")
        assert r.stdout == piped_output(COUNT)
        assert answer_file(d) == answer_lines(*answers(2))
        assert os.listdir(d) == ["Exam.txt"]


def run(exe, data, cwd, args=(), timeout=60, env=None, **kw):
    """Runs the program on the input bytes data, capturing its output."""
    return subprocess.run(command(exe) + list(args), input=data, cwd=cwd,
                          capture_output=True, timeout=timeout, env=env or environment(), **kw)


def unread(stream):
    """The bytes written to a pipe that its reader has not read yet."""
    return struct.unpack("i", fcntl.ioctl(stream.fileno(), termios.FIONREAD, b"\0" * 4))[0]


def timed_run(exe, data, cwd, args=(), timeout=60):
    """Runs the program as run() does, timed: (the result, s from before
    its start to its end, s from when it had read all of data to its end,
    None where there was nothing to read, s it slept (watch_sleeping))."""
    started = time.monotonic()
    p = subprocess.Popen(command(exe) + list(args), stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd,
                         env=environment())
    asleep = watch_sleeping(p.pid)
    try:
        read = None
        if data:
            p.stdin.write(data)
            p.stdin.flush()
            while p.poll() is None and unread(p.stdin) and time.monotonic() < started + timeout:
                time.sleep(0.005)
            read = time.monotonic()
        out, err = p.communicate(timeout=timeout)
        end = time.monotonic()
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    result = subprocess.CompletedProcess(p.args, p.returncode, out, err)
    slept = asleep()
    slept = None if exe.endswith(".exe") else slept
    return result, end - started, None if read is None else end - read, slept


def exit_status(p, timeout=30):
    """p's exit status once it ends; fails at once where it sleeps in a
    read of its input for UNANSWERED s, which a case that expects the end
    does not answer."""
    deadline, reading_since = time.monotonic() + timeout, None
    while True:
        try:
            return p.wait(timeout=0.05)
        except subprocess.TimeoutExpired:
            now = time.monotonic()
            if now >= deadline:
                raise
        reading_since = (reading_since or now) if reading_stdin(p.pid) else None
        assert reading_since is None or now - reading_since < UNANSWERED, (
            f"the program waits for input that the case does not give, reading for "
            f"{now - reading_since:.1f} s; {load()}")


def dies_with_test():
    """Run in a child: the kernel kills it when the test that started it
    ends, however that ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def tree(pid):
    """pid and the processes it started, and theirs, as far as they go."""
    found, i = [pid], 0
    while i < len(found):
        try:
            for task in os.listdir(f"/proc/{found[i]}/task"):
                with open(f"/proc/{found[i]}/task/{task}/children") as f:
                    found += [int(c) for c in f.read().split()]
        except OSError:
            pass
        i += 1
    return found


def reading_stdin(pid):
    """True while the process sleeps in a read of its standard input, False
    while it does anything else, None where its system call cannot be read
    (a kernel that lets only a tracer see it)."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except PermissionError:
        return None
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == "0" and int(fields[1], 16) == 0
