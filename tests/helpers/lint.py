"""The house style and the analyser as gates. `format` fails, naming the
files, where clang-format would lay out a C++ source otherwise; `tidy`
fails on any finding of clang-tidy in the program's sources, as each
build's compile database compiles them (a mingw-w64 build is analysed for
its Windows target, with that compiler's headers).
Usage: lint.py format SOURCE_TREE
       lint.py tidy BUILD_DIR..."""

import concurrent.futures
import json
import os
import re
import subprocess
import sys

CLANG_FORMAT = os.environ.get("CLANG_FORMAT", "clang-format")
CLANG_TIDY = os.environ.get("CLANG_TIDY", "clang-tidy")
# The program itself; the tests' own code is GoogleTest's idiom, not the program's.
PROGRAM = re.compile(r"/(quiz|console(/posix|/win32)?|encoding|marking|question_file)/[^/]+\.cpp$|/(main|options)\.cpp$")
# Named, since a build tree outside the sources would not find it.
CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                      ".clang-tidy")


def sources(tree):
    out = subprocess.run(["git", "-C", tree, "ls-files", "-z", "*.cpp", "*.h"],
                         capture_output=True, check=True).stdout
    return [os.path.join(tree, f) for f in out.decode().split("\0") if f]


def formatting(tree):
    files = sources(tree)
    r = subprocess.run([CLANG_FORMAT, "--dry-run", "-Werror"] + files,
                       capture_output=True, text=True)
    bad = sorted({os.path.relpath(m, tree) for m in
                  re.findall(r"^(\S+?):\d+:\d+: error:", r.stderr, re.M)})
    if r.returncode != 0 and not bad:
        bad = [f"clang-format: status {r.returncode}: {r.stderr.strip()}"]
    for f in bad:
        print(f"FAIL {f}: not as clang-format lays it out")
    print(f"{len(files)} files; " + ("clang-format -i fixes them" if bad else "all formatted"))
    return 1 if bad else 0


def cross_arguments(compiler):
    """For a mingw-w64 compiler: its target and the headers it searches,
    which clang does not find by itself in Debian's layout."""
    name = os.path.basename(compiler)
    m = re.match(r"(.+-w64-mingw32)-", name)
    if not m:
        return []
    r = subprocess.run([compiler, "-E", "-x", "c++", "-", "-v"], input="",
                       capture_output=True, text=True)
    dirs = re.search(r"#include <...> search starts here:\n(.*?)End of search list",
                     r.stderr, re.S)[1].split()
    return [f"--extra-arg-before=--target={m[1]}"] + [f"--extra-arg=-isystem{d}" for d in dirs]


def tidy_one(build, entry, extra):
    r = subprocess.run([CLANG_TIDY, "--quiet", f"--config-file={CONFIG}", "-p", build] + extra
                       + [entry["file"]],
                       capture_output=True, text=True)
    found = [l for l in r.stdout.splitlines() if re.search(r": (warning|error): ", l)]
    if r.returncode != 0 and not found:
        found = [f"{entry['file']}: clang-tidy status {r.returncode}\n{r.stderr.strip()}"]
    return found


def tidying(builds):
    jobs, findings, count = [], [], 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for build in builds:
            with open(os.path.join(build, "compile_commands.json")) as f:
                entries = [e for e in json.load(f) if PROGRAM.search(e["file"])]
            if not entries:
                findings.append(f"{build}: no sources of the program in its compile database")
            compiler = (entries[0].get("command") or " ".join(entries[0]["arguments"])).split()[0] \
                if entries else ""
            extra = cross_arguments(compiler)
            jobs += [pool.submit(tidy_one, build, e, extra) for e in entries]
            count += len(entries)
        for j in jobs:
            findings += j.result()
    for f in dict.fromkeys(findings):
        print("FAIL " + f)
    print(f"{count} compilations analysed; {len(set(findings))} findings")
    return 1 if findings else 0


def main():
    what, args = sys.argv[1], sys.argv[2:]
    if what == "format":
        return formatting(args[0])
    return tidying(args)


if __name__ == "__main__":
    sys.exit(main())
