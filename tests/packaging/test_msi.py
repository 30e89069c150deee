"""The Windows Installer package as shipped. Its tables, read back with
msiinfo: the version, per machine, the fixed upgrade code, the shortcut.
Then, under Wine with a display (Xvfb), in a Wine prefix made for it: an
older version, built for real, installed silently is replaced by this one,
which leaves one copy, this one's files, and a repair keeps it registered; the Start-menu shortcut opens the program in a
console window of its own in the examinee's home folder, where a refusal
keeps the window until Enter and a complete run leaves Exam.txt; an older
version is then refused; a silent uninstall removes the program and the
shortcut and leaves the answers. The package is the one cpack left beside
the Windows program; the older version is built from a copy of the source
tree's tracked files."""

import os
import pwd
import subprocess

import pytest

from harness import (ANSWERS, COMPLETED, WINE, WINESERVER, answer_file, copy_tracked,
                     dies_with_test, environment, guide_problems, scratch, stop_wine, wait_until)
from msi_tables import properties, tables
from x_display import type_lines, xdotool

pytestmark = [pytest.mark.windows, pytest.mark.timeout(600)]

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXAMPLE = os.path.join(ROOT, "doc", "examples", "questions.txt")
FILES = ["LICENSE.txt", "README.ko.txt", "README.txt", "exam.exe"]
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def older(source, where, version, older_version):
    """The package built for real at an older version, from a copy of the
    tracked files of source whose project and newest changelog entry say
    that version; its path, or what failed."""
    copy_tracked(source, where)
    for name, old, new in [("CMakeLists.txt", f"project(exam VERSION {version}",
                            f"project(exam VERSION {older_version}"),
                           ("doc/changelog", f"exam ({version})", f"exam ({older_version})")]:
        path = os.path.join(where, name)
        text = open(path).read()
        if old not in text:
            return f"{name} does not say {old!r}"
        with open(path, "w") as f:
            f.write(text.replace(old, new, 1))
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    for step in (["cmake", "--preset", "win32"], ["cmake", "--build", "--preset", "win32"],
                 ["cpack", "--preset", "win32"]):
        r = subprocess.run(step, cwd=where, env=env, capture_output=True, text=True)
        if r.returncode != 0:
            return f"{' '.join(step)}: status {r.returncode}\n{r.stdout[-2000:]}{r.stderr}"
    return os.path.join(where, "build-win32", f"exam-{older_version}-win32.msi")


class Wine:
    """Wine in a prefix of its own, on a display of its own."""

    def __init__(self, prefix, display, log):
        self.env = dict(environment(), WINEPREFIX=prefix, DISPLAY=display,
                        WINEDLLOVERRIDES="winemenubuilder.exe=d")
        self.prefix, self.log = prefix, log
        self.home = None  # the examinee's home folder, once the prefix is made

    def run(self, *args, timeout=120, loader=WINE, env=()):
        with open(self.log, "ab") as out:
            r = subprocess.run([loader, *args], env=dict(self.env, **dict(env)),
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=out,
                               timeout=timeout, preexec_fn=dies_with_test)
        return r.returncode, r.stdout.decode(errors="replace")

    def make(self):
        """A new prefix, as the suite's own is made; None, or what failed."""
        # No dialogs for Wine's Mono and Gecko, which are not there.
        status, _ = self.run("wineboot", "-i", loader="/usr/lib/wine/wine64", timeout=300,
                             env={"WINEARCH": "win64",
                                  "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=d;mshtml=d"})
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120)
        if status != 0 or not os.path.exists(
                os.path.join(self.prefix, "drive_c/windows/syswow64/kernel32.dll")):
            return f"wineboot -i: status {status}, no 32-bit system"
        _, text = self.run("cmd", "/c", "echo %HOMEDRIVE%%HOMEPATH%")
        self.home = text.strip()
        return None

    def unix(self, path):
        """A C: path as a path in the prefix."""
        assert path[:3].upper() == "C:\\", path
        return os.path.join(self.prefix, "drive_c", *path[3:].split("\\"))

    def products(self):
        """The uninstall entries named exam: {product code: {value: data}}."""
        _, text = self.run("reg", "query", UNINSTALL, "/s")
        found, key = {}, None
        for line in text.splitlines():
            if line.startswith("HKEY_"):
                key = line.rsplit("\\", 1)[1]
                found[key] = {}
            elif key and line.startswith("    ") and "REG_" in line:
                fields = line.split(None, 2)
                found[key][fields[0]] = fields[2] if len(fields) > 2 else ""
        return {k: v for k, v in found.items() if v.get("DisplayName") == "exam"}

    def shortcut(self):
        """The shortcut's file: Windows puts a per-machine one in the common
        Start menu, Wine in the installing user's."""
        for where in (r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
                      self.home + r"\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"):
            path = os.path.join(self.unix(where), "exam.lnk")
            if os.path.exists(path):
                return path
        return None


def installed(wine, msi, version):
    """What is wrong with one copy of version installed from msi."""
    errors = []
    products = wine.products()
    versions = sorted(p.get("DisplayVersion") for p in products.values())
    if versions != [version]:
        return [f"installed versions {versions}, expected [{version!r}]"]
    entry = next(iter(products.values()))
    folder = r"C:\Program Files (x86)\exam" + "\\"
    for name, want in [("Publisher", "the exam project"), ("HelpLink", folder + "README.txt"),
                       ("InstallLocation", folder), ("NoModify", "0x1")]:
        if entry.get(name) != want:
            errors.append(f"Apps & features' {name} is {entry.get(name)!r}, expected {want!r}")
    where = wine.unix(folder)
    names = sorted(os.listdir(where)) if os.path.isdir(where) else []
    if names != FILES + ["examples"]:
        errors.append(f"{folder} holds {names}, expected {FILES} and examples")
    example = os.path.join(where, "examples", "questions.txt")
    if not os.path.exists(example) or open(example, "rb").read() != open(EXAMPLE, "rb").read():
        errors.append(r"examples\questions.txt is not doc/examples/questions.txt")
    for name in set(names) & set(FILES):
        with open(os.path.join(where, name), "rb") as got, \
                open(os.path.join(os.path.dirname(msi), name), "rb") as built:
            if got.read() != built.read():
                errors.append(f"{name} is not the one built")
    if "README.ko.txt" in names:
        with open(os.path.join(where, "README.ko.txt"), "rb") as f:
            errors += guide_problems("the installed README.ko.txt", f.read(), "응시자")
    if wine.shortcut() is None:
        errors.append("no shortcut exam in the Start menu")
    return errors


def logged(path):
    """msiexec's log as text, or nothing where it wrote none."""
    try:
        return open(path, encoding="latin-1").read()
    except FileNotFoundError:
        return ""


def from_shortcut(wine, lines, kept):
    """Starts the program from its shortcut and types lines into its
    window; kept: whether the window must then stay until Enter."""
    env = wine.env
    window = lambda: xdotool(env, "search", "--name", "^exam$")
    status, _ = wine.run("start", "/unix", wine.shortcut())
    found = []
    if status != 0 or not wait_until(lambda: found.extend(window()) or found, 60, 0.1):
        return [f"no window from the shortcut (start: status {status})"]
    type_lines(env, found[0], lines)
    errors = []
    if kept and wait_until(lambda: not window(), 5, 0.1):
        errors.append("the window closed at once")
    # Enter again, in case a busy machine brought the first one before the
    # program flushed what was typed ahead of its wait.
    for _ in range(10):
        if kept:
            xdotool(env, "key", "Return")
        if wait_until(lambda: not window(), 3, 0.1):
            return errors
    return errors + ["the window stayed"]


@pytest.fixture(scope="module")
def msi(program, version):
    return os.path.join(os.path.dirname(program), f"exam-{version}-win32.msi")


@pytest.fixture(scope="module")
def older_msi(pytestconfig, version):
    """The package built at 0.9.0, in a scratch directory of its own."""
    with scratch() as d:
        old = older(os.path.abspath(pytestconfig.getoption("--source")), os.path.join(d, "older"),
                    version, "0.9.0")
        assert old.endswith(".msi"), f"the package built at 0.9.0: {old}"
        yield old


@pytest.fixture(scope="module")
def prefix(display):
    """Wine in a new prefix of its own, on the display."""
    with scratch() as d:
        wine = Wine(os.path.join(d, "prefix"), display, os.path.join(d, "wine.log"))
        try:
            made = wine.make()
            assert made is None, f"a Wine prefix for the package: {made}"
            yield wine
        finally:
            stop_wine(wine.env)


@pytest.fixture(scope="module")
def upgrade(prefix, msi, older_msi):
    """0.9.0 installed silently, then this version over it: the statuses."""
    return [prefix.run("msiexec", "/i", package, "/qn")[0] for package in (older_msi, msi)]


def test_tables(msi, version):
    """The version, per machine, the upgrade code, the shortcut."""
    errors = tables(msi, version)
    assert not errors, "\n".join(errors)


def test_each_version_has_a_product_code_of_its_own(msi, older_msi):
    # Each version is a product of its own, which the next replaces.
    assert properties(older_msi)["ProductCode"] != properties(msi)["ProductCode"]


def assert_installed(wine, msi, version):
    errors = installed(wine, msi, version)
    assert not errors, "\n".join(errors)


def test_a_silent_install_replaces_an_older_version(prefix, msi, version, upgrade):
    assert upgrade == [0, 0], "msiexec /i 0.9.0, then this version"
    assert_installed(prefix, msi, version)


def test_a_repair_keeps_what_apps_and_features_shows(prefix, msi, version, upgrade):
    # A repair registers the product again, where it is and its help.
    # REINSTALL is what /fvomus sets, which Wine's msiexec lacks.
    status, _ = prefix.run("msiexec", "/i", msi, "REINSTALL=ALL", "REINSTALLMODE=vomus", "/qn")
    assert status == 0, "msiexec /i REINSTALL=ALL"
    assert_installed(prefix, msi, version)


def test_from_the_shortcut_a_refusal_keeps_the_window_until_enter(prefix, upgrade):
    errors = from_shortcut(prefix, ["y", "7"], kept=True)
    assert not errors, "\n".join(errors)
    assert answer_file(prefix.unix(prefix.home)) == b"", "no empty Exam.txt in the home folder"


def test_from_the_shortcut_a_quiz_completes_in_the_home_folder(prefix, upgrade):
    errors = from_shortcut(prefix, ["y", *map(str, ANSWERS)], kept=False)
    assert not errors, "\n".join(errors)
    assert answer_file(prefix.unix(prefix.home)) == COMPLETED


# A question file given at install time, in a folder whose name has a
# blank and Hangul, saved as Notepad's "ANSI" on a Korean Windows: CP949,
# a question of code with five choices, then one of four.
QUESTIONS_FILE = r"C:\시험 문제\중간 고사.txt"
TWO_QUESTIONS = ("다음 코드의 출력은?\r\n    int a = 7;\r\n\tprintf(\"%d\", a / 2);\r\n"
                 "A) 3\r\nB) 3.5\r\nC) 4\r\nD) 7\r\nE) 2\r\n\r\n"
                 "둘째 문제\r\nA) a\r\nB) b\r\nC) c\r\nD) d\r\n").encode("cp949")


def test_from_the_shortcut_the_quiz_asks_the_file_given_as_questions(prefix, msi, upgrade):
    """Installed again with QUESTIONS, the shortcut asks that file's two
    questions: the fifth choice taken, two answers end the quiz, where the
    built-in sheet would wait for a third."""
    path = prefix.unix(QUESTIONS_FILE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(TWO_QUESTIONS)
    # Wine takes its command line from UTF-8 under this locale.
    status, _ = prefix.run("msiexec", "/i", msi, "REINSTALL=ALL", "REINSTALLMODE=vomus",
                           "QUESTIONS=" + QUESTIONS_FILE, "/qn", env={"LC_ALL": "C.UTF-8"})
    assert status == 0, "msiexec /i REINSTALL=ALL QUESTIONS=..."
    errors = from_shortcut(prefix, ["y", "5", "3"], kept=False)
    assert not errors, "\n".join(errors)
    assert answer_file(prefix.unix(prefix.home)) == b"5 \r\n3 \r\n"


# The class's folder given at install time, its name with a blank and Hangul.
ANSWERS_FOLDER = r"C:\답안 모음"


def test_from_the_shortcut_the_answers_go_to_the_folder_given_as_answers(prefix, msi, upgrade):
    """Installed again with ANSWERS, the shortcut saves each start's answers
    in that folder under the login name, a second start's beside the first,
    and none in the home folder."""
    folder = prefix.unix(ANSWERS_FOLDER)
    os.makedirs(folder, exist_ok=True)
    before = answer_file(prefix.unix(prefix.home))
    status, _ = prefix.run("msiexec", "/i", msi, "REINSTALL=ALL", "REINSTALLMODE=vomus",
                           "ANSWERS=" + ANSWERS_FOLDER, "/qn", env={"LC_ALL": "C.UTF-8"})
    assert status == 0, "msiexec /i REINSTALL=ALL ANSWERS=..."
    for _ in range(2):
        errors = from_shortcut(prefix, ["y", *map(str, ANSWERS)], kept=False)
        assert not errors, "\n".join(errors)
    login = pwd.getpwuid(os.getuid()).pw_name
    assert sorted(os.listdir(folder)) == [f"{login}-2.txt", f"{login}.txt"]
    for name in os.listdir(folder):
        assert open(os.path.join(folder, name), "rb").read() == COMPLETED
    assert answer_file(prefix.unix(prefix.home)) == before, "Exam.txt written in the home folder"


SYSTEM_ENVIRONMENT = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"


def system_path(wine):
    """The system's PATH as the registry holds it."""
    _, text = wine.run("reg", "query", SYSTEM_ENVIRONMENT, "/v", "PATH")
    return next(line.split(None, 2)[2] for line in text.splitlines()
                if line.strip().startswith("PATH"))


def found_by_name(wine):
    """exam.exe run by its name alone in a new cmd: the status and what it
    wrote."""
    return wine.run("cmd", "/c", "exam.exe --version")


def test_found_by_name_in_a_new_cmd(prefix, version, upgrade):
    folder = r"C:\Program Files (x86)\exam" + "\\"
    path = system_path(prefix)
    assert path.split(";").count(folder) == 1, path
    # Wine's msiexec leaves the separator of the older version's part that
    # the upgrade took off, and Wine's cmd stops at an empty part: neither
    # is Windows', whose installer takes the separator too.
    tidy = ";".join(p for p in path.split(";") if p)
    status, _ = prefix.run("reg", "add", SYSTEM_ENVIRONMENT, "/v", "PATH", "/t", "REG_EXPAND_SZ",
                           "/d", tidy, "/f")
    assert status == 0
    status, out = found_by_name(prefix)
    assert (status, out.strip()) == (0, f"exam {version}")


def test_an_older_version_is_refused(prefix, msi, older_msi, version, upgrade):
    log = os.path.join(os.path.dirname(prefix.log), "downgrade.log")
    status, _ = prefix.run("msiexec", "/i", older_msi, "/qn", "/l*v", log)
    assert status != 0, "an older version installed over a newer"
    # Wine's log does not show the condition's message (the tables hold
    # it), but names what it found.
    code = properties(msi)["ProductCode"]
    assert f"WIX_DOWNGRADE_DETECTED = {code}" in logged(log), \
        "the log does not name the newer version as the reason"
    assert_installed(prefix, msi, version)


def test_a_silent_uninstall_removes_the_program_and_its_shortcut(prefix, msi, upgrade):
    answers = os.path.join(prefix.unix(prefix.home), "Exam.txt")
    with open(answers, "ab"):
        pass  # an examinee's answers, which stay
    status, _ = prefix.run("msiexec", "/x", msi, "/qn")
    assert status == 0, "msiexec /x"
    assert prefix.products() == {}, "still installed"
    assert not os.path.exists(prefix.unix(r"C:\Program Files (x86)\exam\exam.exe")), \
        "exam.exe stays"
    assert prefix.shortcut() is None, "the shortcut stays"
    assert r"\exam" not in system_path(prefix), "the PATH keeps the program's folder"
    # Not run: Wine's cmd ends with 0 where the separator it left makes an
    # empty part, Windows' with 9009, so the output tells.
    _, out = found_by_name(prefix)
    assert "exam" not in out, "exam.exe still found by name after the uninstall"
    assert os.path.exists(answers), "the examinee's Exam.txt went with it"
