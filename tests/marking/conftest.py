"""The marking's runs: the program given a command line in a directory."""

import subprocess

import pytest

from harness import command, environment


@pytest.fixture
def run_env():
    """The environment of the runs. The Windows program takes its
    arguments from the wide command line, so that a Hangul name comes
    whole whatever Wine's code page."""
    return environment()


@pytest.fixture
def mark(exe, run_env):
    """Runs the program in a directory with arguments, on input that the quiz
    would take."""
    def marking(d, *args):
        return subprocess.run(command(exe) + list(args), input=b"y\n1\n1\n1\n", cwd=d,
                              capture_output=True, timeout=120, env=run_env)
    return marking
