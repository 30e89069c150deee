"""The packages, as a user receives them: the Debian package and the
Windows zip, and the source tarball made again from itself unpacked. Each
unpacked program must pass the complete run. The Debian package must also
pass lintian, hardening-check and carry the release's time stamps. They
are found in the build tree (--build-dir, or the program's directory), the
zip beside the Windows program."""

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

from harness import (CLOSE_PROMPT, CLOSING_WORD, COUNT_KOREAN, COUNT_WORD, DECLINE_PAUSE,
                     NARROWEST_BOX, OUT_OF_RANGE, USAGE_KO, complete_run, guide_problems,
                     heading_problems, scratch)
from shipped_files import NATIVE_FILES, korean_help
from windows_pe import problems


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
        # What goes wrong: each heading on a line of its own, its answer below.
        korean = z.read(f"{name}/README.ko.txt")[3:].decode("utf-8").split("\r\n")
        errors += [f"README.ko.txt: {e}" for e in heading_problems(korean, "문제가 생기면")]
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
