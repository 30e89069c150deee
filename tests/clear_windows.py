"""How the Windows program clears the screen: the interpreter that COMSPEC
names, started as "COMSPEC /c cls" once per clear; without it, cmd.exe from
the system directory, never one planted in the current directory or later
on PATH. A stand-in interpreter logs each start.
Usage: clear_windows.py EXAM_EXE FAKE_SHELL_EXE"""

import os
import shutil
import subprocess
import sys

from harness import (WINE, WINE_CMD, completed, environment, piped_output, report, scratch,
                     summary, windows_path)


def run_with(exe, d, setting):
    """Runs the quiz from cmd after `setting`, a cmd "set" command."""
    line = f"{setting}&& {windows_path(exe)}"
    return subprocess.run([WINE, WINE_CMD, "/c", line], input=b"y\n1\n2\n3\n", cwd=d,
                          capture_output=True, timeout=120, env=environment())


def main():
    exe, fake = (os.path.abspath(a) for a in sys.argv[1:3])
    failed = 0
    with scratch() as tools:
        shutil.copy(fake, os.path.join(tools, "cmd.exe"))
        fake_path = windows_path(fake)
        cases = [
            # name, setting, plant cmd.exe in the current directory, starts logged
            ("COMSPEC is started", f"set ComSpec={fake_path}", False, 4),
            ("COMSPEC in lower case", f"set comspec={fake_path}", False, 4),
            ("no COMSPEC, cmd.exe planted here", "set ComSpec=", True, 0),
            ("COMSPEC missing, cmd.exe planted here", r"set ComSpec=Z:\nowhere\cmd.exe", True, 0),
            ("no COMSPEC, cmd.exe planted on PATH",
             f"set ComSpec=&& set PATH={windows_path(tools)};%PATH%", False, 0),
        ]
        for name, setting, plant, starts in cases:
            errors = []
            with scratch() as d:
                if plant:
                    shutil.copy(fake, os.path.join(d, "cmd.exe"))
                r = run_with(exe, d, setting)
                log = os.path.join(d, "interpreter.log")
                lines = open(log).read().splitlines() if os.path.exists(log) else []
                tools_log = os.path.join(tools, "interpreter.log")
                if os.path.exists(tools_log):
                    lines += ["(on PATH) " + l for l in open(tools_log).read().splitlines()]
                    os.remove(tools_log)
                if lines != [f"{fake_path} /c cls"] * starts:
                    errors.append(f"interpreter started as {lines}")
                if r.stdout != piped_output(3):
                    errors.append(f"stdout {r.stdout[:80]!r}...")
                errors += completed(r.returncode, d)
            failed += not report(name, errors)
    return summary(len(cases) - failed, failed)


if __name__ == "__main__":
    sys.exit(main())
