"""A release comes out the same, bit for bit, from two checkouts in different
directories built a few seconds apart under another umask, locale and time
zone: the Debian package, the Windows zip, the Windows Installer package
and the source tarball. Then the tarball, unpacked, builds with the
README's first command and the program completes a quiz. Usage: reproducible.py SOURCE_TREE"""

import os
import re
import subprocess
import sys
import tarfile
import time

from harness import completed, copy_tracked, piped_output, report, scratch, tracked

VERSION = re.search(r"project\(exam VERSION (\S+)",
                    open(os.path.join(sys.argv[1], "CMakeLists.txt")).read())[1]
ARCH = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                      check=True).stdout.strip()
RELEASE = {"native": f"exam_{VERSION}_{ARCH}.deb", "win32": f"exam-{VERSION}-win32.zip",
           "msi": f"exam-{VERSION}-win32.msi", "source": f"exam-{VERSION}.tar.gz"}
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
    old = os.umask(setting["umask"])
    try:
        for step in steps:
            r = subprocess.run(step, cwd=tree, env=env, capture_output=True, text=True)
            if r.returncode != 0:
                return f"{' '.join(step)} in {tree}: status {r.returncode}\n{r.stdout}{r.stderr}"
    finally:
        os.umask(old)
    return None


def build(tree, setting):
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
    return {k: os.path.join(tree, where[k], name) for k, name in RELEASE.items()}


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


def tarball_builds(tarball, files):
    """The tarball holds the tracked files and no more; unpacked, the README's
    first command builds it and the program it starts completes a quiz."""
    prefix = f"exam-{VERSION}/"
    errors = []
    with tarfile.open(tarball) as t, scratch() as d:
        names = sorted(m.name for m in t.getmembers())
        want = sorted(prefix + f for f in files)
        if names != want:
            extra, gone = set(names) - set(want), set(want) - set(names)
            errors.append(f"holds {sorted(extra)[:5]} more and {sorted(gone)[:5]} less "
                          "than the tracked files")
        t.extractall(d)
        tree = os.path.join(d, prefix)
        readme = open(os.path.join(tree, "README.md")).read()
        first = re.search(r"```sh\n(.*)\n", readme)[1]
        r = subprocess.run(["bash", "-c", first], cwd=tree, input=b"y\n1\n2\n3\n",
                           capture_output=True)
        errors += [f"{first!r}: {e}" for e in completed(r.returncode, tree)]
        if r.returncode != 0:
            errors.append(r.stderr.decode(errors="replace"))
        elif not r.stdout.endswith(piped_output(3)):
            errors.append(f"{first!r} did not show the quiz: ...{r.stdout[-200:]!r}")
    return errors


def main():
    source = os.path.abspath(sys.argv[1])
    built, passed, failed = [], 0, 0
    started = time.monotonic()
    with scratch() as d:
        trees = [os.path.join(d, "one", "exam"), os.path.join(d, "two", "deeper", "exam-copy")]
        for tree, setting in zip(trees, SETTINGS):
            if built:
                time.sleep(2)
            checkout(source, tree)
            out = build(tree, setting)
            if isinstance(out, str):
                report("release build", [out])
                return 1
            built.append(out)
        for kind in RELEASE:
            a, b = built[0][kind], built[1][kind]
            same = open(a, "rb").read() == open(b, "rb").read()
            ok = report(f"{RELEASE[kind]} the same from both builds",
                        [] if same else [differences(a, b)])
            passed, failed = passed + ok, failed + (not ok)
        # A package made again in the same tree replaces its line.
        again = run_steps(trees[0], SETTINGS[0], [["cpack", "--preset", "deb"]])
        ok = report("SHA256SUMS beside the packages, one made again",
                    [again] if again else checksums(built[0]) + checksums(built[1]))
        passed, failed = passed + ok, failed + (not ok)
        ok = report(f"{RELEASE['source']} builds and runs",
                    tarball_builds(built[0]["source"], tracked(source)))
        passed, failed = passed + ok, failed + (not ok)
    print(f"{time.monotonic() - started:.0f} s")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
