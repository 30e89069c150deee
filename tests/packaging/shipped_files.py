"""What both the installed tree and the packages hold: the files under the
prefix, and the Korean --help the installed program finds."""

import subprocess

import pytest

from pty_terminal import korean_env


NATIVE_FILES = {"bin/exam", "share/man/man1/exam.1.gz", "share/man/ko/man1/exam.1.gz",
                "share/doc/exam/README.md", "share/doc/exam/README.ko.md",
                "share/doc/exam/changelog.gz", "share/doc/exam/copyright",
                "share/doc/exam/examples/questions.txt", "share/doc/exam/examples/key.txt",
                "share/locale/ko/LC_MESSAGES/exam.mo"}


@pytest.mark.native
def korean_help(exe, catalogues, locales):
    """The installed program's --help under a Korean locale, its catalogue
    looked for where the installation put it."""
    env = dict(korean_env("ko_KR.UTF-8", locales), TEXTDOMAINDIR=catalogues)
    return subprocess.run([exe, "--help"], capture_output=True, env=env).stdout
