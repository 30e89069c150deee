"""The RPM that a Fedora, RHEL or Rocky administrator builds from the source
tarball with rpmbuild -ta: built here with Debian's rpm and Fedora's CMake
macros (fedora_cmake.macros), its %check running the tests; rpmlint says
only what a Fedora build root mends; installed into an empty root, the
program completes a piped quiz there and man -L ko shows its Korean page."""

import glob
import os
import re
import subprocess
import time

import pytest

from harness import (COMPLETE, COMPLETED, COUNT, COUNT_KOREAN, COUNT_WORD, answer_file,
                     piped_output, scratch)
from pty_terminal import korean_env

pytestmark = pytest.mark.native

MACROS = os.path.join(os.path.dirname(__file__), "fedora_cmake.macros")

# What rpmlint says here that a Fedora build root, or Fedora's own rpmlint
# configuration, mends; Debian's rpmlint ships the upstream defaults.
MENDED_BY_FEDORA = {
    # Fedora's build system signs what it builds.
    "no-signature": "signed by the distribution's build system",
    # Fedora's guidelines leave these tags out, and its rpmlint configuration
    # does not ask for them.
    "no-packager-tag": "set by Fedora's build system",
    "no-group-tag": "not used by Fedora",
    "no-buildroot-tag": "not used by Fedora",
    # find-debuginfo, in Fedora's build root, strips the program into
    # exam-debuginfo; Debian's rpm makes no debuginfo package.
    "unstripped-binary-or-object": "stripped by Fedora's find-debuginfo",
    # The upstream default wants manual pages compressed with bzip2; Fedora
    # compresses them with gzip and configures rpmlint so, and then finds
    # the page.
    "manpage-not-compressed": "gzip is Fedora's compression",
    "no-manual-page-for-binary": "found once gzip is the compression looked for",
    # Fedora's rpmlint configuration lists the SPDX identifiers, MIT among them.
    "invalid-license": "MIT is valid SPDX, as Fedora's configuration lists",
}


@pytest.fixture(scope="module")
def rpms(build_dir, version):
    """rpmbuild -ta on the source tarball that cpack left: (the tarball, the
    binary RPM, the source RPM)."""
    tarball = os.path.join(build_dir, f"exam-{version}.tar.gz")
    if not os.path.exists(tarball):
        pytest.fail(f"{tarball}: no source tarball; run cpack --preset suite-source first")
    with scratch() as top:
        # Its build's own tests need no network; BuildRequires name Fedora's
        # packages, which Debian's rpm database does not hold.
        r = subprocess.run(["rpmbuild", "-ta", "--nodeps", "--load", MACROS,
                            "--define", f"_topdir {top}", tarball],
                           capture_output=True, text=True)
        assert r.returncode == 0, f"rpmbuild -ta: {r.stdout[-3000:]}{r.stderr[-3000:]}"
        assert "100% tests passed" in r.stdout, "%check ran no tests"
        binary = glob.glob(os.path.join(top, "RPMS", "*", f"exam-{version}-1*.rpm"))
        source = glob.glob(os.path.join(top, "SRPMS", f"exam-{version}-1*.src.rpm"))
        assert len(binary) == 1 and len(source) == 1, f"built {binary + source}"
        yield tarball, binary[0], source[0]


def test_rpmlint_says_only_what_fedora_mends(rpms, version):
    tarball, binary, source = rpms
    with scratch() as d:
        subprocess.run(["tar", "-xzf", tarball, "-C", d, f"exam-{version}/exam.spec"],
                       check=True)
        spec = os.path.join(d, f"exam-{version}", "exam.spec")
        r = subprocess.run(["rpmlint", spec, binary, source], capture_output=True, text=True)
    said = re.findall(r"^\S+: [EW]: (\S+).*$", r.stdout, re.M)
    assert said, f"rpmlint said nothing to read: {r.stdout}{r.stderr}"
    left = [line for line in r.stdout.splitlines()
            if re.match(r"^\S+: [EW]: ", line) and line.split()[2] not in MENDED_BY_FEDORA]
    assert not left, "rpmlint:\n" + "\n".join(left)


def test_the_spec_follows_the_changelog(rpms, version, pytestconfig):
    _, binary, _ = rpms
    query = subprocess.run(["rpm", "-qp", "--queryformat", "%{VERSION}\n%{SUMMARY}\n",
                            "--changelog", binary], capture_output=True, text=True,
                           check=True).stdout
    # The summary counts the questions as the quiz asks them.
    assert query.split("\n")[1].startswith(f"{COUNT_WORD.capitalize()}-question quiz"), query
    with open(os.path.join(pytestconfig.getoption("--source"), "doc", "changelog")) as f:
        changelog = f.read()
    released = [e for e in re.findall(r"(?m)^exam \(([^)]+)\) (\S+);", changelog)
                if e[1] != "UNRELEASED"]
    assert query.split("\n")[0] == released[0][0] == version
    heading = re.search(r"(?m)^\* .* - (\S+)$", query)
    assert heading and heading[1] == f"{version}-1", f"changelog: {query[:300]}"
    assert len(re.findall(r"(?m)^\* ", query)) == len(released), "an entry missing"


def rpm_changelog(changelog):
    """The released entries of a Debian changelog as rpm -q --changelog
    shows them, newest first: each entry's heading (its date, who, the
    version and release 1), then each item on a line of its own, its
    continuation lines joined to it."""
    out = []
    for entry in re.split(r"(?m)^(?=exam \()", changelog):
        head = re.match(r"exam \(([^)]+)\) (\S+);", entry)
        if not head or head[2] == "UNRELEASED":
            continue
        trailer = re.search(r"(?m)^ -- (.+)  \w+, (\d+) (\w+) (\d+) ", entry)
        day = time.strptime(f"{trailer[2]} {trailer[3]} {trailer[4]}", "%d %b %Y")
        items = []
        for line in entry.split("\n")[1:]:
            if line.startswith("  * "):
                items.append(line[4:])
            elif line.startswith("    "):
                items[-1] += " " + line.strip()
        out.append(f"* {time.strftime('%a %b %d %Y', day)} {trailer[1]} - {head[1]}-1")
        out += [f"- {item}" for item in items]
        out.append("")
    return "\n".join(out)


def test_the_changelog_is_the_released_entries_line_for_line(rpms, pytestconfig):
    """Every word of each released entry, each ; as written."""
    _, binary, _ = rpms
    shown = subprocess.run(["rpm", "-q", "--changelog", "-p", binary], capture_output=True,
                           text=True, check=True).stdout
    with open(os.path.join(pytestconfig.getoption("--source"), "doc", "changelog")) as f:
        want = rpm_changelog(f.read())
    assert ";" in want, "no released line with a ; to check it by"
    assert shown.rstrip("\n").split("\n") == want.rstrip("\n").split("\n")


def test_the_readmes_side_by_side(rpms):
    _, binary, _ = rpms
    files = subprocess.run(["rpm", "-qlp", binary], capture_output=True, text=True,
                           check=True).stdout.split()
    readmes = [f for f in files if os.path.basename(f) in ("README.md", "README.ko.md")]
    assert sorted(os.path.basename(f) for f in readmes) == ["README.ko.md", "README.md"], files
    assert len({os.path.dirname(f) for f in readmes}) == 1, f"not side by side: {readmes}"


def test_the_example_question_file_beside_the_readmes(rpms):
    """As the .deb, the zip and the MSI carry it: the file to start a
    question file of one's own from."""
    _, binary, _ = rpms
    files = subprocess.run(["rpm", "-qlp", binary], capture_output=True, text=True,
                           check=True).stdout.split()
    readme = [f for f in files if os.path.basename(f) == "README.md"]
    assert readme, files
    example = os.path.join(os.path.dirname(readme[0]), "examples", "questions.txt")
    assert example in files, files


def test_it_needs_the_converter_from_cp949(rpms):
    """The C library's converter, which Fedora, RHEL and Rocky Linux ship
    apart: without it no terminal but a Korean one can be shown the texts."""
    _, binary, _ = rpms
    needs = subprocess.run(["rpm", "-qRp", binary], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    assert "glibc-gconv-extra" in [n.strip() for n in needs], "\n".join(needs)


def test_installed_into_an_empty_root(rpms, locales):
    _, binary, _ = rpms
    with scratch() as root, scratch() as d:
        r = subprocess.run(["rpm", "-i", "--root", root, "--nodeps", binary],
                           capture_output=True, text=True)
        assert r.returncode == 0, f"rpm -i: {r.stderr}"
        files = subprocess.run(["rpm", "-qlp", binary], capture_output=True, text=True,
                               check=True).stdout.split()
        assert "/usr/share/man/ko/man1/exam.1.gz" in files, "no Korean manual page"
        assert "/usr/share/locale/ko/LC_MESSAGES/exam.mo" in files, "no Korean catalogue"
        # In the package's documents, whose directory Fedora names exam
        # and Debian's rpm exam-VERSION.
        for readme in ("README.md", "README.ko.md"):
            assert any(re.fullmatch(rf"/usr/share/doc/exam[^/]*/{re.escape(readme)}", f)
                       for f in files), f"no {readme}"
        assert any(f.endswith("/LICENSE") and "/licenses/" in f for f in files), "no licence"
        q = subprocess.run([os.path.join(root, "usr", "bin", "exam")], input=COMPLETE,
                           capture_output=True, cwd=d)
        assert q.returncode == 0 and q.stdout == piped_output(COUNT)
        assert answer_file(d) == COMPLETED
        env = dict(korean_env("C.UTF-8", locales), PAGER="cat", MANWIDTH="80",
                   MANPATH=os.path.join(root, "usr", "share", "man"))
        page = subprocess.run(["man", "-L", "ko", "exam"], capture_output=True, text=True,
                              env=env)
    assert page.returncode == 0, page.stderr
    assert f"객관식 문제 {COUNT_KOREAN} 개(내장 문제)" in page.stdout, page.stdout[:300]
