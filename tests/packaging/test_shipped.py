"""What ships, as a user receives it: the installed tree and the manual
pages, English and Korean, as man shows them. The installed program must
pass the complete run. The tree is the build tree's (--build-dir, or the
program's directory)."""

import os
import re
import subprocess

import pytest

from harness import (ANSWERS, BANNER_COLUMNS, CLOSING_WORD, COMPLETED, COUNT_WORD, DECLINE_PAUSE,
                     NARROWEST_BOX, OUT_OF_RANGE, START_PROMPT, USAGE_KO, complete_run,
                     display_columns, scratch)
from pty_terminal import korean_env
from shipped_files import NATIVE_FILES, korean_help


SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "QUESTION FILES", "MARKING",
            "COLLECTING A CLASS", "THE ANSWER FILE", "EXIT STATUS", "SIGNALS", "ENVIRONMENT",
            "FILES", "EXAMPLES"]
KOREAN_SECTIONS = ["이름", "요약", "설명", "옵션", "문제 파일", "채점", "한 반의 답안 걷기",
                   "답안 파일", "종료 상태", "시그널", "환경", "파일", "예제"]
# The program's own texts, which the Korean page quotes as the program shows them.
QUOTED = [START_PROMPT.rstrip(), CLOSING_WORD, OUT_OF_RANGE]


def files_below(top):
    return {os.path.relpath(os.path.join(d, f), top)
            for d, _, names in os.walk(top) for f in names}


def install(build_dir, prefix):
    r = subprocess.run(["cmake", "--install", build_dir, "--prefix", prefix],
                       capture_output=True, text=True)
    assert r.returncode == 0, f"cmake --install: {r.stderr.strip()}"


def page_problems(page):
    """What mandoc finds to say of a manual page."""
    r = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", page],
                       capture_output=True, text=True)
    if r.returncode != 0 or r.stdout or r.stderr:
        return [f"mandoc -T lint: status {r.returncode}\n{r.stdout}{r.stderr}"]
    return []


def sections(shown):
    """The section headings of a page as man shows it: the lines that
    start at the margin, but for its header and footer."""
    return [l for l in shown.splitlines() if l and not l[0].isspace()][1:-1]


def too_wide(shown):
    """The lines of a page as man shows it that are wider than 80 columns."""
    wide = [l for l in shown.splitlines() if display_columns(l) > 80]
    return [f"lines wider than 80 columns: {wide[:2]}"] if wide else []


def test_installed_tree(build_dir, locales):
    """cmake --install puts these files, and the installed program runs,
    in Korean from the installed catalogue."""
    with scratch() as prefix:
        install(build_dir, prefix)
        assert files_below(prefix) == NATIVE_FILES
        complete_run(os.path.join(prefix, "bin/exam"))
        assert korean_help(os.path.join(prefix, "bin/exam"), os.path.join(prefix, "share/locale"),
                           locales) == USAGE_KO.encode()


@pytest.mark.native
def test_manual_page(build_dir, version):
    page = os.path.join(build_dir, "exam.1")
    errors = page_problems(page)
    r = subprocess.run(["man", "-l", page], capture_output=True, text=True,
                       env=dict(os.environ, MANWIDTH="80", PAGER="cat",
                                LC_ALL="C.UTF-8"))
    if r.returncode != 0:
        errors.append(f"man -l: status {r.returncode}: {r.stderr.strip()}")
    headings = sections(r.stdout)
    if headings[:len(SECTIONS)] != SECTIONS:
        errors.append(f"sections {headings}, expected {SECTIONS} first")
    if f"exam {version}" not in r.stdout:
        errors.append(f"version {version} not shown")
    errors += too_wide(r.stdout)
    # The values it takes from the program's sources, as the tests know them:
    # the count of questions, and a complete run's answers and their bytes.
    text = " ".join(r.stdout.split())
    line = " ".join(map(str, ANSWERS))
    for said in (f"waits {DECLINE_PAUSE:g} seconds", f"banner, {BANNER_COLUMNS} columns wide",
                 f"Narrower than {NARROWEST_BOX} columns", "exam - multiple-choice quiz at a text console",
                 f"puts its {COUNT_WORD} built-in multiple-choice questions", f"the line {line} typed",
                 f"give the {len(COMPLETED)} bytes {COMPLETED.hex(' ').upper()}",
                 "printf 'y\\n" + "\\n".join(map(str, ANSWERS)) + "\\n'",
                 f"od -An -tx1 Exam.txt {COMPLETED.hex(' ')}"):
        if said not in text:
            errors.append(f"the page does not say {said!r}")
    assert not errors, "\n".join(errors)


@pytest.mark.native
def test_korean_manual_page(build_dir, locales):
    """Installed, the page man shows under a Korean locale is the Korean
    one, under C the English; mandoc finds nothing to say of it; it is
    Korean prose that quotes the program's texts as the program shows them."""
    errors = page_problems(os.path.join(build_dir, "exam.ko.1"))
    with scratch() as prefix:
        install(build_dir, prefix)
        shown = {}
        for lang in ("ko_KR.UTF-8", "C"):
            env = dict(korean_env("C.UTF-8", locales), LANG=lang, MANWIDTH="80", PAGER="cat",
                       MANPATH=os.path.join(prefix, "share", "man"))
            del env["LC_ALL"]
            r = subprocess.run(["man", "exam"], capture_output=True, text=True, env=env)
            if r.returncode != 0:
                errors.append(f"man under {lang}: status {r.returncode}: {r.stderr.strip()}")
            shown[lang] = r.stdout
    headings = {lang: sections(out) for lang, out in shown.items()}
    if headings["ko_KR.UTF-8"] != KOREAN_SECTIONS + ["관련 항목"]:
        errors.append(f"under ko_KR.UTF-8 the sections are {headings['ko_KR.UTF-8']}")
    if headings["C"][:len(SECTIONS)] != SECTIONS:
        errors.append(f"under C the sections are {headings['C']}")
    # Under LANG=C nothing of the English page vanishes: it names the
    # Hangul it speaks of.
    english = " ".join(shown["C"].split())
    if "the Y key types the Hangul letter YO (U+315B)" not in english:
        errors.append("under C the English page does not name the Hangul letter YO")
    korean = shown["ko_KR.UTF-8"]
    if "텍스트 콘솔에서 보는 객관식 퀴즈와 답안 채점" not in korean:
        errors.append("the Korean NAME line is not shown")
    text = " ".join(korean.split())
    errors += [f"the Korean page does not quote {q!r}" for q in QUOTED if q not in text]
    errors += too_wide(korean)
    assert not errors, "\n".join(errors)


# A page as a terminal shows it: a word broken by a hyphen at a line's end,
# and a run of blanks between words, as justified text has, both mar it;
# the blanks after a tag (an exit status, a variable) are the tag's column.
TAG_COLUMN = 14


def examples(page):
    """The lines of a page's examples (.EX to .EE), set as they stand, so
    that their own columns are no stretched blanks."""
    lines, inside = set(), False
    with open(page, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith(".EX"):
                inside = True
            elif line.startswith(".EE"):
                inside = False
            elif inside and not line.startswith("."):
                lines.add(line.replace("\\-", "-").replace("\\e", "\\").strip())
    return lines


def typesetting_problems(shown, literal=frozenset()):
    lines = [l for l in shown.splitlines() if l.strip() not in literal]
    found = [f"broken by a hyphen: {a.strip()!r} / {b.strip()!r}"
             for a, b in zip(lines, lines[1:])
             if re.search(r"\w[-\u2010]$", a) and re.match(r"\s*\w", b)]
    running = [l for l in lines if l.strip()][1:-1]
    for line in running:
        tag = re.match(r" +\S+ {2,}", line)
        start = tag.end() if tag and display_columns(tag.group(0)) == TAG_COLUMN else 0
        if re.search(r"\S {2,}\S", line[start:]):
            found.append(f"a run of blanks between words: {line.strip()!r}")
    return found


@pytest.mark.native
@pytest.mark.parametrize("columns", [72, 80])
@pytest.mark.parametrize("page, lang", [("exam.1", "C.UTF-8"), ("exam.ko.1", "ko_KR.UTF-8")],
                         ids=["english", "korean"])
def test_manual_page_typeset_for_a_terminal(build_dir, locales, page, lang, columns):
    """man at the widths of a terminal and of a mail's text: no word
    hyphenated or broken at a hyphen of its own, no blanks stretched."""
    env = dict(korean_env(lang, locales), MANWIDTH=str(columns), PAGER="cat")
    r = subprocess.run(["man", "-l", os.path.join(build_dir, page)], capture_output=True,
                       text=True, env=env)
    assert r.returncode == 0, f"man -l {page}: status {r.returncode}: {r.stderr.strip()}"
    assert r.stdout.count("\n") > 100, "the page not shown whole"
    problems = typesetting_problems(r.stdout, examples(os.path.join(build_dir, page)))
    assert not problems, "\n".join(problems[:10]) + f"\n({len(problems)} in all)"
