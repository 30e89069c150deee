"""How the Windows program clears the screen: the interpreter that COMSPEC
names, started as "COMSPEC /c cls" once per clear; without it, cmd.exe from
the system directory, never one planted in the current directory or later
on PATH. fake_shell.exe, built beside the program, stands in for the
interpreter and logs each start."""

import os
import shutil
import subprocess

import pytest

from harness import (COMPLETE, COUNT, WINE, WINE_CMD, assert_completed, beside, environment,
                     piped_output, scratch, windows_path)

pytestmark = pytest.mark.windows


# The cmd "set" command run before the quiz; whether cmd.exe is planted in
# the current directory; how many starts the stand-in logs.
CASES = {
    "comspec_is_started": ("set ComSpec={fake}", False, 4),
    "comspec_in_lower_case": ("set comspec={fake}", False, 4),
    "no_comspec_cmd_exe_planted_here": ("set ComSpec=", True, 0),
    "comspec_missing_cmd_exe_planted_here": (r"set ComSpec=Z:\nowhere\cmd.exe", True, 0),
    "no_comspec_cmd_exe_planted_on_path": ("set ComSpec=&& set PATH={tools};%PATH%", False, 0),
}


@pytest.mark.parametrize("setting, plant, starts", CASES.values(), ids=CASES.keys())
def test_clear(exe, scratch_dir, setting, plant, starts):
    fake = beside(exe, "fake_shell")
    with scratch() as tools:
        shutil.copy(fake, os.path.join(tools, "cmd.exe"))
        if plant:
            shutil.copy(fake, os.path.join(scratch_dir, "cmd.exe"))
        setting = setting.format(fake=windows_path(fake), tools=windows_path(tools))
        r = subprocess.run([WINE, WINE_CMD, "/c", f"{setting}&& {windows_path(exe)}"],
                           input=COMPLETE, cwd=scratch_dir, capture_output=True,
                           timeout=120, env=environment())
        log = os.path.join(scratch_dir, "interpreter.log")
        lines = open(log).read().splitlines() if os.path.exists(log) else []
        tools_log = os.path.join(tools, "interpreter.log")
        if os.path.exists(tools_log):
            lines += ["(on PATH) " + l for l in open(tools_log).read().splitlines()]
    assert lines == [f"{windows_path(fake)} /c cls"] * starts, "the interpreter's starts"
    assert r.stdout == piped_output(COUNT)
    assert_completed(r.returncode, scratch_dir)
