"""What the end-to-end tests share: the program under test, native or the
.exe under Wine; a scratch directory; Wine's prefix and server; an X
display; Korean locales; terminal sessions under tmux. Whatever a fixture
starts it ends, however the test ends."""

import os
import re
import subprocess
import sys

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The helpers every module imports by name, wherever the module stands.
sys.path.insert(0, os.path.join(HERE, "helpers"))

import harness  # noqa: E402
from pty_terminal import make_locales  # noqa: E402
from tmux_session import Session  # noqa: E402
from x_display import start_display  # noqa: E402


def pytest_addoption(parser):
    group = parser.getgroup("exam")
    group.addoption("--exam", default=os.path.join(ROOT, "build", "exam"),
                    help="the program under test; a .exe runs under Wine (default: build/exam)")
    group.addoption("--build-dir",
                    help="the build tree whose installed tree, manual page and packages are "
                         "checked (default: the program's directory)")
    group.addoption("--epoch", type=int, help="the release's time stamp, for the Debian package")
    group.addoption("--readme", default=os.path.join(ROOT, "README.md"),
                    help="the README whose picture of the screen is checked")
    group.addoption("--source", default=ROOT, help="the source tree (default: this checkout)")


def pytest_configure(config):
    config.addinivalue_line("markers", "native: a case for the native program only")
    config.addinivalue_line("markers", "windows: a case for the Windows program only")


def pytest_collection_modifyitems(config, items):
    windows = config.getoption("--exam").endswith(".exe")
    for item in items:
        if windows and "native" in item.keywords:
            item.add_marker(pytest.mark.skip(reason="for the native program"))
        if not windows and "windows" in item.keywords:
            item.add_marker(pytest.mark.skip(reason="for the Windows program (--exam ...exe)"))


@pytest.fixture(scope="session")
def program(pytestconfig):
    """The program under test as a file, not run."""
    path = os.path.abspath(pytestconfig.getoption("--exam"))
    if not os.path.isfile(path):
        raise pytest.UsageError(f"--exam {path}: no such program; build it first")
    return path


@pytest.fixture(scope="session")
def wine(program):
    """For a .exe, Wine's prefix (WINEPREFIX, or build-suite/wine) with a
    server running. Made ready here and stopped after the last test, unless
    EXAM_WINE_READY says that whoever runs the tests keeps it so (ctest)."""
    if not program.endswith(".exe"):
        yield None
        return
    prefix = os.environ.setdefault("WINEPREFIX", os.path.join(ROOT, "build-suite", "wine"))
    if os.environ.get("EXAM_WINE_READY"):
        yield prefix
        return
    r = subprocess.run([os.path.join(HERE, "helpers", "setup_wine32.sh"), prefix], capture_output=True,
                       text=True)
    if r.returncode != 0:
        raise pytest.UsageError(f"setup_wine32.sh {prefix}: {r.stdout}{r.stderr}")
    yield prefix
    harness.stop_wine()


@pytest.fixture(scope="session")
def exe(program, wine):
    """The program under test, ready to run: `harness.command(exe)`."""
    return program


@pytest.fixture
def scratch_dir():
    """A directory of the test's own, removed after it."""
    with harness.scratch() as d:
        yield d


@pytest.fixture
def spawn():
    """Starts a process as subprocess.Popen does; killed, if it still runs,
    and waited for after the test."""
    started = []

    def start(argv, **kw):
        started.append(subprocess.Popen(argv, **kw))
        return started[-1]

    yield start
    for p in started:
        p.kill()
        p.wait()
        for stream in (p.stdin, p.stdout, p.stderr):
            if stream:
                try:
                    stream.close()
                except BrokenPipeError:
                    pass


@pytest.fixture(scope="session")
def locales():
    """A directory of the Korean locales and two without Hangul, compiled:
    LOCPATH."""
    with harness.scratch() as d:
        make_locales(d)
        yield d


@pytest.fixture(scope="session")
def display():
    """An X display of Xvfb's own; its name."""
    server, name = start_display()
    yield name
    server.kill()
    server.wait()


@pytest.fixture
def tmux(request):
    """Starts programs in tmux sessions of their own: tmux(argv, locale,
    width, old), old being an Exam.txt to start with; each is a Session
    in a scratch directory, stopped after the test."""
    opened = []

    def start(argv, locale="C.UTF-8", width=100, old=None):
        d, side = harness.scratch(), harness.scratch()
        opened.append((d, side))
        if old is not None:
            with open(os.path.join(d.name, "Exam.txt"), "wb") as f:
                f.write(old)
        # Cut, so that the socket's path fits its 108 bytes.
        name = re.sub(r"[^A-Za-z0-9_-]", "-", request.node.name)[-48:]
        session = Session(f"exam-test-{os.getpid()}-{len(opened)}-{name}", d.name,
                          os.path.join(side.name, "status"))
        opened[-1] += (session,)
        session.start(argv, locale, width)
        return session

    yield start
    for d, side, session in opened:
        session.stop()
        d.cleanup()
        side.cleanup()


@pytest.fixture(scope="session")
def version(pytestconfig):
    """The version that the source tree's project says."""
    with open(os.path.join(pytestconfig.getoption("--source"), "CMakeLists.txt")) as f:
        return re.search(r"project\(exam VERSION (\S+)", f.read())[1]


@pytest.fixture(scope="session")
def build_dir(pytestconfig, program):
    return os.path.abspath(pytestconfig.getoption("--build-dir") or os.path.dirname(program))
