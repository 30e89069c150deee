"""The Windows Installer package's tables, read back with msiinfo: what
they must hold (the version, per machine, the fixed upgrade code, the
shortcut, the PATH), and what is wrong with them."""

import subprocess


UPGRADE_CODE = "{A45F3E51-7616-461C-A9CF-004948AA7F25}"
SHORTCUT_ARGUMENTS = ('/d /c start "exam" /d "%HOMEDRIVE%%HOMEPATH%" "[INSTALLDIR]exam.exe"'
                      "[QUESTIONS_ARGUMENT][ANSWERS_ARGUMENT][NUMBER_ARGUMENT]")
# The program's folder added to the system's PATH at install, taken off at
# uninstall.
PATH_ROW = {"Environment": "PATH", "Name": "=-*PATH", "Value": "[~];[INSTALLDIR]",
            "Component_": "Program"}
DOWNGRADE = "A newer version of exam is already installed: remove it first to install this one."


def exported(msi, name):
    """A table as msiinfo exports it, line by line, field by field: the
    column names, their types, the table's name and keys, then the rows."""
    text = subprocess.run(["msiinfo", "export", msi, name], capture_output=True, text=True,
                          check=True).stdout
    return [line.rstrip("\r").split("\t") for line in text.splitlines()]


def table(msi, name):
    """A table's rows as dictionaries of its columns."""
    lines = exported(msi, name)
    return [dict(zip(lines[0], row)) for row in lines[3:]]


def properties(msi):
    return {r["Property"]: r["Value"] for r in table(msi, "Property")}


def tables(msi, version):
    """What is wrong with the package's tables."""
    errors = []
    props = properties(msi)
    for name, want in [("ProductVersion", version), ("ALLUSERS", "1"),
                       ("UpgradeCode", UPGRADE_CODE), ("ProductName", "exam"),
                       ("Manufacturer", "the exam project")]:
        if props.get(name) != want:
            errors.append(f"property {name} is {props.get(name)!r}, expected {want!r}")
    dirs = {r["Directory"]: r for r in table(msi, "Directory")}
    install = dirs.get("INSTALLDIR", {})
    if (install.get("Directory_Parent"), install.get("DefaultDir")) != ("ProgramFilesFolder", "exam"):
        errors.append(f"INSTALLDIR is {install}, not exam in Program Files")
    shortcuts = table(msi, "Shortcut")
    want = {"Directory_": "ProgramMenuFolder", "Name": "exam",
            "Target": "[SystemFolder]cmd.exe", "Arguments": SHORTCUT_ARGUMENTS}
    if len(shortcuts) != 1 or any(shortcuts[0].get(k) != v for k, v in want.items()):
        errors.append(f"shortcuts {shortcuts}, expected one with {want}")
    if table(msi, "Environment") != [PATH_ROW]:
        errors.append(f"the Environment table is {table(msi, 'Environment')}, not {PATH_ROW}")
    sequence = {r["Action"] for r in table(msi, "InstallExecuteSequence")}
    if not {"WriteEnvironmentStrings", "RemoveEnvironmentStrings"} <= sequence:
        errors.append("the PATH is neither written at install nor removed at uninstall")
    # Apps & features offers to remove it, or to repair it, not to modify it.
    if props.get("ARPNOMODIFY") != "1":
        errors.append(f"ARPNOMODIFY is {props.get('ARPNOMODIFY')!r}, expected '1'")
    if [r["Description"] for r in table(msi, "LaunchCondition")] != [DOWNGRADE]:
        errors.append("the downgrade is not refused with its message")
    info = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True).stdout
    if "Template: Intel;1033" not in info:
        errors.append("the package is not for 32-bit Windows (Template: Intel;1033)")
    return errors
