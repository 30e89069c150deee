"""The Korean translation is in step with the English: made again from the
tracked files, po/ko.po has no paragraph untranslated or fuzzy (changed in
the English since it was translated), and README.ko.md comes out as it is
tracked. A paragraph of the English changed alone fails it."""

import os
import subprocess

import pytest

from harness import copy_tracked, scratch

pytestmark = pytest.mark.native


def test_the_korean_follows_the_english(pytestconfig):
    source = pytestconfig.getoption("--source")
    with scratch() as d:
        copy_tracked(source, d)
        r = subprocess.run(["/usr/bin/python3", os.path.join(d, "po", "translate.py")],
                           capture_output=True, text=True)
        assert r.returncode == 0, f"po/translate.py: {r.stderr.strip()}"
        with open(os.path.join(d, "README.ko.md"), encoding="utf-8") as made, \
                open(os.path.join(source, "README.ko.md"), encoding="utf-8") as kept:
            assert made.read() == kept.read(), \
                "README.ko.md is not what po/ko.po makes: run python3 po/translate.py"
