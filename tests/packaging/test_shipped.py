"""What ships, as a user receives it: the installed tree, the manual page,
the Debian package and the Windows zip. Each installed or unpacked program
must pass the complete run.
The Debian package must also pass lintian, hardening-check and carry the
release's time stamps. They are found in the build tree (--build-dir,
or the program's directory), the zip beside the Windows program."""

import glob
import io
import json
import os
import platform
import re
import subprocess
import tarfile
import zipfile

import pytest

from harness import (ANSWERS, BANNER_COLUMNS, CLOSE_PROMPT, CLOSING_WORD, COMPLETED, COUNT_KOREAN,
                     COUNT_WORD, DECLINE_PAUSE, NARROWEST_BOX, OUT_OF_RANGE, START_PROMPT, USAGE_KO,
                     complete_run, display_columns, guide_problems, scratch)
from pty_terminal import korean_env
from windows_pe import problems

NATIVE_FILES = {"bin/exam", "share/man/man1/exam.1.gz", "share/man/ko/man1/exam.1.gz",
                "share/doc/exam/README.md", "share/doc/exam/README.ko.md",
                "share/doc/exam/changelog.gz", "share/doc/exam/copyright",
                "share/doc/exam/examples/questions.txt", "share/doc/exam/examples/key.txt",
                "share/locale/ko/LC_MESSAGES/exam.mo"}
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


@pytest.mark.native
def korean_help(exe, catalogues, locales):
    """The installed program's --help under a Korean locale, its catalogue
    looked for where the installation put it."""
    env = dict(korean_env("ko_KR.UTF-8", locales), TEXTDOMAINDIR=catalogues)
    return subprocess.run([exe, "--help"], capture_output=True, env=env).stdout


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


def control(deb):
    out = subprocess.run(["dpkg-deb", "-f", deb], capture_output=True, text=True,
                         check=True).stdout
    return dict(re.findall(r"^(\S+): (.*)$", out, re.M))


def shlibdeps(exe, where):
    """The Depends that dpkg-shlibdeps finds for exe."""
    os.makedirs(os.path.join(where, "debian"), exist_ok=True)
    with open(os.path.join(where, "debian", "control"), "w") as f:
        f.write("Source: exam\n\nPackage: exam\nArchitecture: any\n")
    out = subprocess.run(["dpkg-shlibdeps", "-O", os.path.relpath(exe, where)], cwd=where,
                         capture_output=True, text=True, check=True).stdout
    return out.strip().partition("shlibs:Depends=")[2]


# lintian's word to root, which is not a tag.
ROOT_NOTICE = "running with root privileges is not recommended!"


def lintian(path):
    r = subprocess.run(["lintian", "-I", "--pedantic", path], capture_output=True, text=True)
    said = r.stdout.splitlines() + [l for l in r.stderr.splitlines() if l != ROOT_NOTICE]
    errors = [f"lintian: {l}" for l in said]
    if r.returncode != 0 and not errors:
        errors.append(f"lintian: status {r.returncode}")
    return errors


def fortified_build(build):
    """Whether each of the program's sources was compiled optimised with
    _FORTIFY_SOURCE=2, as the compile database of its build says."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = [c["command"] for c in json.load(f)
                    if re.search(r"/(quiz|console)/[^/]+\.cpp$", c["file"])]
    return bool(commands) and all(
        "-D_FORTIFY_SOURCE=2" in c and re.search(r" -O[12s3]( |$)", c) for c in commands)


def hardening(exe, build):
    """What hardening-check says other than yes, or its own "unknown" where
    the program gives it nothing to look at, that is not explained here."""
    r = subprocess.run(["hardening-check", "--verbose", exe], capture_output=True, text=True)
    lines = re.findall(r"^ ([A-Z][^:]+): (.*)$", r.stdout, re.M)
    unprotected = re.findall(r"^\tunprotected: (\S+)$", r.stdout, re.M)
    errors = [] if len(lines) >= 7 else [f"hardening-check said {r.stdout!r}{r.stderr!r}"]
    for name, said in lines:
        if said.startswith(("yes", "unknown, ")):
            continue
        # Debian 12's C start-up files have no CET marking, so the linker
        # leaves it off the program; its own functions are checked instead.
        if name == "Control flow integrity" and said == "no, not found!":
            continue
        # The calls that could be fortified read and copy into a stream's
        # buffer known only through a pointer, or poll one descriptor, which
        # the compiler checks itself; what shows fortify is on is the build.
        if (name == "Fortify Source functions" and said == "no, only unprotected functions found!"
                and set(unprotected) <= {"read", "memcpy", "memmove", "poll"}
                and fortified_build(build)):
            continue
        errors.append(f"hardening-check: {name}: {said}")
    return errors


def unmarked(shipped, built):
    """The program's own external functions that do not begin with endbr64
    in the shipped copy, found by their addresses in the unstripped build."""
    if platform.machine() != "x86_64":
        return []
    syms = subprocess.run(["nm", "-C", "-l", "--defined-only", built], capture_output=True,
                          text=True, check=True).stdout
    own = re.findall(r"^([0-9a-f]+) T (.+)\t\S*\b(?:quiz|console)/\S+$", syms, re.M)
    code = subprocess.run(["objdump", "-d", "--no-show-raw-insn", shipped], capture_output=True,
                          text=True, check=True).stdout
    first = dict(re.findall(r"^ *([0-9a-f]+):\s+(\S+)", code, re.M))
    errors = [] if own else [f"no functions of the program's own in {built}"]
    errors += [f"{name} begins with {first.get(addr.lstrip('0'))}, not endbr64"
               for addr, name in own if first.get(addr.lstrip("0")) != "endbr64"]
    return errors


def ar_times(path):
    """The time stamps of an ar archive's members."""
    with open(path, "rb") as f:
        data = f.read()
    times, at = [], 8
    while at + 60 <= len(data):
        times.append(int(data[at + 16:at + 28]))
        at += 60 + int(data[at + 48:at + 58])
        at += at % 2
    return times


def stamped(path, epoch):
    """Every time stamp in the package that is not the release's."""
    errors = [f"member of the archive dated {t}" for t in ar_times(path) if t != epoch]
    for part in ("--ctrl-tarfile", "--fsys-tarfile"):
        stream = subprocess.run(["dpkg-deb", part, path], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(stream)) as t:
            errors += [f"{m.name} dated {m.mtime}" for m in t.getmembers() if m.mtime != epoch]
    return [f"{e}, not {epoch}" for e in errors]


@pytest.mark.native
def test_debian_package(build_dir, version, pytestconfig, locales):
    build, epoch = build_dir, pytestconfig.getoption("--epoch")
    assert epoch is not None, "--epoch: the release's time stamp"
    debs = glob.glob(os.path.join(build, "exam_*.deb"))
    assert len(debs) == 1, f"{len(debs)} exam_*.deb in {build}: run cpack there"
    path, errors = debs[0], []
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    if os.path.basename(path) != f"exam_{version}_{arch}.deb":
        errors.append(f"named {os.path.basename(path)}")
    fields = control(path)
    want = {"Package": "exam", "Version": version, "Architecture": arch, "Section": "education"}
    for k, v in want.items():
        if fields.get(k) != v:
            errors.append(f"{k}: {fields.get(k)!r}, expected {v!r}")
    for k in ("Maintainer", "Description", "Installed-Size"):
        if not fields.get(k):
            errors.append(f"no {k}")
    # Its summary counts the questions as the quiz asks them.
    if not fields.get("Description", "").startswith(f"{COUNT_WORD.capitalize()}-question quiz"):
        errors.append(f"the Description does not count {COUNT_WORD} questions")
    listing = subprocess.run(["dpkg-deb", "-c", path], capture_output=True, text=True,
                             check=True).stdout
    got = {l.split()[-1][len("./usr/"):] for l in listing.splitlines() if not l.endswith("/")}
    if got != NATIVE_FILES:
        errors.append(f"holds {sorted(got)}, expected {sorted(NATIVE_FILES)} under /usr")
    with scratch() as root:
        subprocess.run(["dpkg-deb", "-x", path, root], check=True)
        exe = os.path.join(root, "usr/bin/exam")
        if os.path.exists(exe):
            found = shlibdeps(exe, root)
            if fields.get("Depends") != found:
                errors.append(f"Depends: {fields.get('Depends')!r}, the tools find {found!r}")
            try:
                complete_run(exe)
            except AssertionError as e:
                errors.append(f"the complete run: {e}")
            if korean_help(exe, os.path.join(root, "usr/share/locale"), locales) != \
                    USAGE_KO.encode():
                errors.append("no Korean usage from the packaged catalogue")
            errors += hardening(exe, build)
            errors += unmarked(exe, os.path.join(build, "exam"))
    errors += lintian(path)
    errors += stamped(path, int(os.environ.get("SOURCE_DATE_EPOCH", epoch)))
    assert not errors, "\n".join(errors)


@pytest.mark.windows
def test_windows_zip(program, version, pytestconfig):
    exe, licence = program, os.path.join(pytestconfig.getoption("--source"), "LICENSE")
    name = f"exam-{version}-win32"
    path, errors = os.path.join(os.path.dirname(exe), name + ".zip"), []
    assert os.path.exists(path), f"no {path}: run cpack in {os.path.dirname(exe)}"
    with zipfile.ZipFile(path) as z, scratch() as d:
        names = sorted(z.namelist())
        assert names == [f"{name}/LICENSE.txt", f"{name}/README.ko.txt", f"{name}/README.txt",
                         f"{name}/exam.exe", f"{name}/examples/",
                         f"{name}/examples/key.txt", f"{name}/examples/questions.txt"]
        # The examples as they are in the source, the built-in questions.
        for example in ("questions.txt", "key.txt"):
            with open(os.path.join(pytestconfig.getoption("--source"), "doc", "examples",
                                   example), "rb") as f:
                if z.read(f"{name}/examples/{example}") != f.read():
                    errors.append(f"examples/{example} is not doc/examples/{example}")
        # A console window is given a column less than a terminal.
        window = NARROWEST_BOX + 1
        errors += guide_problems("README.ko.txt", z.read(f"{name}/README.ko.txt"), "응시자",
                                 f"내장 문제 {COUNT_KOREAN} 개",
                                 f"{window}열보다 좁으면", "영어 안내 README.txt, 이 안내",
                                 r".\exam", f'"{CLOSING_WORD}"', f'"{OUT_OF_RANGE}"',
                                 f'"{CLOSE_PROMPT}"')
        text = z.read(f"{name}/README.txt")
        # It quotes the program's own Korean.
        errors += guide_problems("README.txt", text, f'"{CLOSE_PROMPT}"',
                                 f"its own {COUNT_WORD} questions",
                                 f"a pause of {DECLINE_PAUSE:g} seconds",
                                 f"narrower than {window} columns", r".\exam",
                                 f'"{CLOSING_WORD}" (the end)',
                                 f'"{OUT_OF_RANGE}" (the number is out of range)')
        if f"exam {version}".encode() not in text:
            errors.append(f"README.txt does not name version {version}")
        with open(licence, "rb") as f:
            if z.read(f"{name}/LICENSE.txt") != f.read().replace(b"\n", b"\r\n"):
                errors.append(f"LICENSE.txt is not {licence} with CR LF line ends")
        shipped = z.extract(f"{name}/exam.exe", d)
        errors += problems(shipped, version)
        if open(shipped, "rb").read() != open(exe, "rb").read():
            errors.append(f"exam.exe is not the tested {exe}")
    assert not errors, "\n".join(errors)


def git(*argv):
    subprocess.run(["git", *argv], check=True, capture_output=True)


# Where a packager unpacks the tarball and makes one again from it: in no
# checkout at all; inside a repository of their own, with files of their
# own in the tree (debian/rules), at its top or in a folder of it.
PACKAGERS = ["outside_any_checkout", "at_the_top_of_another_checkout",
             "in_a_folder_of_another_checkout"]


@pytest.mark.native
@pytest.mark.parametrize("where", PACKAGERS)
def test_a_tarball_made_from_the_unpacked_tarball(build_dir, version, where):
    """It holds each file of the first once, and no other, with the same
    MANIFEST, wherever it is unpacked."""
    tarball = os.path.join(build_dir, f"exam-{version}.tar.gz")
    assert os.path.exists(tarball), f"no {tarball}: run cpack --preset suite-source first"
    prefix = f"exam-{version}"
    with scratch() as d, tarfile.open(tarball) as first:
        names = [m.name for m in first.getmembers()]
        manifest = first.extractfile(f"{prefix}/MANIFEST").read()
        # No checkout above the scratch folder counts, whatever the machine.
        env = dict(os.environ, GIT_CEILING_DIRECTORIES=d)
        top = os.path.join(d, "packaging")
        os.makedirs(top)
        first.extractall(top)
        tree = os.path.join(top, prefix)
        if where != "outside_any_checkout":
            repository = tree if where == "at_the_top_of_another_checkout" else top
            os.makedirs(os.path.join(tree, "debian"))
            with open(os.path.join(tree, "debian", "rules"), "w") as f:
                f.write("#!/usr/bin/make -f\n%:\n\tdh $@\n")
            git("init", "-q", repository)
            git("-C", repository, "add", "-A")
        for argv in (["cmake", "-S", tree, "-B", os.path.join(d, "build"), "-DBUILD_TESTING=OFF"],
                     ["cpack", "--config", os.path.join(d, "build", "CPackSourceConfig.cmake"),
                      "-B", os.path.join(d, "out")]):
            r = subprocess.run(argv, cwd=d, env=env, capture_output=True, text=True)
            assert r.returncode == 0, f"{argv[0]}: {r.stdout[-2000:]}{r.stderr[-2000:]}"
        with tarfile.open(os.path.join(d, "out", f"{prefix}.tar.gz")) as again:
            made = [m.name for m in again.getmembers()]
            twice = sorted({n for n in made if made.count(n) > 1})
            assert not twice, f"held twice: {twice}"
            assert sorted(made) == sorted(names), \
                f"more: {sorted(set(made) - set(names))}, less: {sorted(set(names) - set(made))}"
            assert again.extractfile(f"{prefix}/MANIFEST").read() == manifest, \
                "its MANIFEST is not the first tarball's"
