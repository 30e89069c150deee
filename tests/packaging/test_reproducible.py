"""A release comes out the same, bit for bit, from two checkouts in different
directories built a few seconds apart under another umask, locale and time
zone: the Debian package, the Windows zip, the Windows Installer package
and the source tarball. Then the tarball, unpacked, builds with the
README's first command and the program completes a quiz. The source tree is --source, this
checkout unless it names another."""

import os
import re
import subprocess
import tarfile
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from harness import (COMPLETE, COUNT, assert_completed, copy_tracked, piped_output, scratch,
                     tracked)

pytestmark = [pytest.mark.native, pytest.mark.timeout(1800)]
KINDS = ("native", "win32", "msi", "source")
# How the two builds' surroundings differ.
SETTINGS = [
    {"umask": 0o022, "env": {"LC_ALL": "C.UTF-8", "TZ": "UTC"}},
    {"umask": 0o077, "env": {"LC_ALL": "C", "TZ": "Asia/Seoul"}},
]


def checkout(source, where):
    """The tracked files as they stand in source, with a git index of their
    own, so that the copy makes its source release as a checkout does."""
    copy_tracked(source, where)
    subprocess.run(["git", "init", "-q", where], check=True)
    subprocess.run(["git", "-C", where, "add", "-A"], check=True)


def run_steps(tree, setting, steps):
    """Runs each command in tree in the setting; None, or the first error."""
    env = dict(os.environ, **setting["env"])
    env.pop("SOURCE_DATE_EPOCH", None)
    # The umask is the command's own, so that two trees build at once.
    umask = ["sh", "-c", f'umask {setting["umask"]:03o} && exec "$@"', "sh"]
    for step in steps:
        r = subprocess.run(umask + step, cwd=tree, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            return f"{' '.join(step)} in {tree}: status {r.returncode}\n{r.stdout}{r.stderr}"
    return None


def release(version):
    """The release's files, by kind."""
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                          check=True).stdout.strip()
    return {"native": f"exam_{version}_{arch}.deb", "win32": f"exam-{version}-win32.zip",
            "msi": f"exam-{version}-win32.msi", "source": f"exam-{version}.tar.gz"}


def build(tree, setting, version):
    """Builds tree's release; returns its files' paths, or an error."""
    jobs = str(os.cpu_count() or 1)
    # The presets the release is made with; no tests, which are not shipped.
    error = run_steps(tree, setting, [
        ["cmake", "--preset", "win32"],
        ["cmake", "--build", "--preset", "win32", "-j", jobs],
        ["cpack", "--preset", "win32"],
        ["cmake", "--preset", "default", "-DBUILD_TESTING=OFF"],
        ["cmake", "--build", "--preset", "default", "-j", jobs],
        ["cpack", "--preset", "deb"],
        ["cpack", "--preset", "source"],
    ])
    if error:
        return error
    where = {"native": "build", "win32": "build-win32", "msi": "build-win32", "source": "build"}
    return {k: os.path.join(tree, where[k], name) for k, name in release(version).items()}


def checksums(files):
    """What is wrong with the SHA256SUMS beside the packages: each directory
    lists exactly its packages, each once, and sha256sum -c finds them
    whole."""
    errors = []
    dirs = {}
    for path in files.values():
        dirs.setdefault(os.path.dirname(path), set()).add(os.path.basename(path))
    for d, names in sorted(dirs.items()):
        sums = os.path.join(d, "SHA256SUMS")
        if not os.path.exists(sums):
            errors.append(f"no {sums}")
            continue
        listed = sorted(line.split("  ", 1)[1] for line in open(sums).read().splitlines())
        if listed != sorted(names):
            errors.append(f"{sums} lists {listed}, not {sorted(names)}")
        r = subprocess.run(["sha256sum", "--strict", "-c", "SHA256SUMS"], cwd=d,
                           capture_output=True, text=True)
        if r.returncode != 0:
            errors.append(f"sha256sum -c in {d}: {r.stdout}{r.stderr}")
    return errors


def differences(a, b):
    """diffoscope's account of how two files differ, shortened."""
    r = subprocess.run(["diffoscope", "--no-progress", "--text", "-", a, b],
                       capture_output=True, text=True)
    lines = (r.stdout + r.stderr).splitlines()
    return "\n".join(lines[:60] + (["..."] if len(lines) > 60 else []))


# What a source release adds to the tracked files: the list of its files,
# for tests run from it, where there is no git, and the RPM spec.
ADDED = ["MANIFEST", "exam.spec"]


def assert_tarball_builds(tarball, files, version):
    """The tarball holds the tracked files, its MANIFEST of them and the RPM
    spec, and no more; unpacked, the README's first command builds it and the
    program it starts completes a quiz."""
    prefix = f"exam-{version}/"
    errors = []
    with tarfile.open(tarball) as t, scratch() as d:
        names = sorted(m.name for m in t.getmembers())
        want = sorted(prefix + f for f in files + ADDED)
        if names != want:
            extra, gone = set(names) - set(want), set(want) - set(names)
            errors.append(f"holds {sorted(extra)[:5]} more and {sorted(gone)[:5]} less "
                          "than the tracked files")
        t.extractall(d)
        tree = os.path.join(d, prefix)
        with open(os.path.join(tree, "MANIFEST")) as f:
            if sorted(f.read().split("\n")[:-1]) != sorted(files + ADDED):
                errors.append("its MANIFEST does not list what it holds")
        readme = open(os.path.join(tree, "README.md")).read()
        first = re.search(r"```sh\n(.*)\n", readme)[1]
        r = subprocess.run(["bash", "-c", first], cwd=tree, input=COMPLETE,
                           capture_output=True)
        assert not errors, "\n".join(errors)
        assert r.returncode == 0, f"{first!r}: {r.stderr.decode(errors='replace')}"
        assert r.stdout.endswith(piped_output(COUNT)), \
            f"{first!r} did not show the quiz: ...{r.stdout[-200:]!r}"
        assert_completed(r.returncode, tree)


@pytest.fixture(scope="module")
def built(pytestconfig, version):
    """The release built in two checkouts: (their trees, their files)."""
    source = os.path.abspath(pytestconfig.getoption("--source"))
    started = time.monotonic()
    with scratch() as d:
        trees = [os.path.join(d, "one", "exam"), os.path.join(d, "two", "deeper", "exam-copy")]
        for tree in trees:
            checkout(source, tree)

        def build_late(k):
            # The two at once, the second started a few seconds after.
            time.sleep(2 * k)
            return build(trees[k], SETTINGS[k], version)

        with ThreadPoolExecutor(len(trees)) as pool:
            files = list(pool.map(build_late, range(len(trees))))
        for out in files:
            assert not isinstance(out, str), f"release build: {out}"
        print(f"built twice in {time.monotonic() - started:.0f} s")
        yield trees, files


@pytest.mark.parametrize("kind", KINDS)
def test_the_same_from_both_builds(built, kind):
    a, b = (files[kind] for files in built[1])
    with open(a, "rb") as one, open(b, "rb") as two:
        assert one.read() == two.read(), differences(a, b)


def test_sha256sums_beside_the_packages_one_made_again(built):
    # A package made again in the same tree replaces its line.
    trees, files = built
    again = run_steps(trees[0], SETTINGS[0], [["cpack", "--preset", "deb"]])
    assert again is None, again
    errors = checksums(files[0]) + checksums(files[1])
    assert not errors, "\n".join(errors)


def test_the_source_tarball_builds_and_runs(built, pytestconfig, version):
    source = pytestconfig.getoption("--source")
    assert_tarball_builds(built[1][0]["source"], tracked(source), version)


UNRELEASED = """exam (9.9.9) UNRELEASED; urgency=medium

  * A change not yet released.

 -- A maintainer <maintainer@example.org>  Fri, 01 Jan 2027 12:00:00 +0000

"""


def test_an_unreleased_entry_is_never_released(pytestconfig):
    """An UNRELEASED entry at the top of the changelog: the builds take the
    version and date of the released one below it, and its changelog, and
    the release itself is refused, saying how to finalise the entry."""
    source = pytestconfig.getoption("--source")
    with scratch() as d:
        tree = os.path.join(d, "exam")
        copy_tracked(source, tree)
        path = os.path.join(tree, "doc", "changelog")
        with open(path) as f:
            released = f.read()
        while released.startswith("exam (") and " UNRELEASED;" in released.split("\n")[0]:
            released = released[released.index("\nexam (") + 1:]
        with open(path, "w") as f:
            f.write(UNRELEASED + released)
        heading, date = released.split("\n")[0], re.search(r"  \w+, (\d+ \w+ \d+)", released)
        r = run_steps(tree, SETTINGS[0], [["cmake", "--preset", "release"]])
        assert r is not None, "the release was configured from an UNRELEASED entry"
        assert "9.9.9, is UNRELEASED, and no packages are made of it" in " ".join(r.split())
        assert "dch --release" in r
        r = run_steps(tree, SETTINGS[0], [["cmake", "--preset", "default", "-DBUILD_TESTING=OFF"]])
        assert r is None, r
        with open(os.path.join(tree, "build", "changelog")) as f:
            assert f.read() == released, "the package would carry the UNRELEASED entry"
        with open(os.path.join(tree, "build", "exam.1")) as f:
            page = f.readline()
        version = re.match(r"exam \(([^)]+)\)", heading).group(1)
        stamp = time.strftime("%Y-%m-%d", time.strptime(date.group(1), "%d %b %Y"))
        assert page == f'.TH EXAM 1 {stamp} "exam {version}" "User Commands"\n'
        # The RPM spec, too, is the released entry's: its version, its date
        # at the top of its changelog.
        with open(os.path.join(tree, "build", "exam.spec")) as f:
            spec = f.read()
        assert re.search(r"(?m)^Version: +(\S+)$", spec)[1] == version
        top = re.search(r"(?m)^%changelog\n\* (\w+ \w+ \d+ \d+) .* - (\S+)$", spec)
        assert top and top[2] == f"{version}-1", "the spec's changelog is not the released one"
        assert time.strptime(top[1], "%a %b %d %Y")[:3] == \
            time.strptime(date.group(1), "%d %b %Y")[:3], "the spec's date is not the release's"
