"""What ships, as a user receives it: the installed tree, the manual page,
the Debian package and the Windows zip. Each installed or unpacked program
must pass the complete run.
Usage: shipped.py install BUILD_DIR
       shipped.py manual PAGE VERSION
       shipped.py deb BUILD_DIR VERSION
       shipped.py zip WIN32_EXE VERSION"""

import glob
import os
import re
import subprocess
import sys
import zipfile

import piped
from harness import report, scratch
from win32_executable import problems

COMPLETE = next(c for c in piped.CASES if c[0] == "complete")
NATIVE_FILES = {"bin/exam", "share/man/man1/exam.1", "share/doc/exam/README.md"}
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "THE ANSWER FILE", "EXIT STATUS",
            "ENVIRONMENT", "FILES", "EXAMPLES"]


def files_below(top):
    return {os.path.relpath(os.path.join(d, f), top)
            for d, _, names in os.walk(top) for f in names}


def complete_run(exe):
    """The complete-run case of the piped table, on this copy."""
    _, errors = piped.check(exe, COMPLETE)
    return [f"{COMPLETE[0]}: {e}" for e in errors]


def installed(build):
    errors = []
    with scratch() as prefix:
        r = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                           capture_output=True, text=True)
        if r.returncode != 0:
            return report("cmake --install", [f"failed: {r.stderr.strip()}"])
        got = files_below(prefix)
        if got != NATIVE_FILES:
            errors.append(f"installed {sorted(got)}, expected {sorted(NATIVE_FILES)}")
        exe = os.path.join(prefix, "bin/exam")
        if os.path.exists(exe):
            errors += complete_run(exe)
    return report("cmake --install", errors)


def manual(page, version):
    errors = []
    r = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", page],
                       capture_output=True, text=True)
    if r.returncode != 0 or r.stdout or r.stderr:
        errors.append(f"mandoc -T lint: status {r.returncode}\n{r.stdout}{r.stderr}")
    r = subprocess.run(["man", "-l", page], capture_output=True, text=True,
                       env=dict(os.environ, MANWIDTH="80", PAGER="cat",
                                LC_ALL="C.UTF-8"))
    if r.returncode != 0:
        errors.append(f"man -l: status {r.returncode}: {r.stderr.strip()}")
    headings = [l for l in r.stdout.splitlines() if re.fullmatch(r"[A-Z][A-Z ]*", l)]
    if headings[:len(SECTIONS)] != SECTIONS:
        errors.append(f"sections {headings}, expected {SECTIONS} first")
    if f"exam {version}" not in r.stdout:
        errors.append(f"version {version} not shown")
    wide = [l for l in r.stdout.splitlines() if len(l) > 80]
    if wide:
        errors.append(f"lines wider than 80 columns: {wide[:2]}")
    return report("manual page", errors)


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


def deb(build, version):
    debs = glob.glob(os.path.join(build, "exam_*.deb"))
    if len(debs) != 1:
        return report("Debian package", [f"{len(debs)} exam_*.deb in {build}: run cpack there"])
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
            errors += complete_run(exe)
    return report("Debian package", errors)


def windows_zip(exe, version):
    name = f"exam-{version}-win32"
    path, errors = os.path.join(os.path.dirname(exe), name + ".zip"), []
    if not os.path.exists(path):
        return report("Windows zip", [f"no {path}: run cpack in {os.path.dirname(exe)}"])
    with zipfile.ZipFile(path) as z, scratch() as d:
        names = sorted(z.namelist())
        want = [f"{name}/README.txt", f"{name}/exam.exe"]
        if names != want:
            return report("Windows zip", [f"holds {names}, expected {want}"])
        text = z.read(f"{name}/README.txt")
        if text.count(b"\n") == 0 or text.count(b"\n") != text.count(b"\r\n"):
            errors.append("README.txt does not end its lines with CR LF")
        if f"exam {version}".encode() not in text:
            errors.append(f"README.txt does not name version {version}")
        shipped = z.extract(f"{name}/exam.exe", d)
        errors += problems(shipped, version)
        if open(shipped, "rb").read() != open(exe, "rb").read():
            errors.append(f"exam.exe is not the tested {exe}")
    return report("Windows zip", errors)


def main():
    what, args = sys.argv[1], sys.argv[2:]
    ok = {"install": installed, "manual": manual, "deb": deb, "zip": windows_zip}[what](*args)
    print("1 passed, 0 failed" if ok else "0 passed, 1 failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
