"""The 32-bit Windows program: a PE32 console executable for Intel 80386
that needs no DLL beyond the system's. Usage: win32_executable.py EXE"""

import re
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
HEADERS = [r"file format pei-i386", r"Magic\s+010b\s+\(PE32\)", r"Subsystem\s+00000003\s+\(Windows CUI\)"]


def problems(exe):
    """What keeps exe from being that program; empty when it is."""
    r = subprocess.run(["i686-w64-mingw32-objdump", "-p", exe], capture_output=True, text=True)
    errors = [] if r.returncode == 0 else [f"objdump: {r.stderr.strip()}"]
    errors += [f"no {h!r} in its headers" for h in HEADERS if not re.search(h, r.stdout)]
    dlls = {m.lower() for m in re.findall(r"DLL Name: (\S+)", r.stdout)}
    if not dlls <= SYSTEM_DLLS:
        errors.append(f"needs {sorted(dlls - SYSTEM_DLLS)}")
    return errors


def main():
    errors = problems(sys.argv[1])
    for e in errors:
        print("FAIL " + e)
    print("0 passed, 1 failed" if errors else "1 passed, 0 failed")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
