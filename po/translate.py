"""Brings the Korean translation up to date with the English: po/ko.po
from the manual page, the Windows guide and the README, every paragraph
changed since its translation
marked fuzzy, the README's pictures of the screen taken as they are, and
README.ko.md written from it. Run from anywhere:

    python3 po/translate.py

It fails, naming the count, while a paragraph is untranslated or fuzzy:
translate those in po/ko.po (an editor for PO files shows them), then run
it again. Its scratch files go to build-po/ in the checkout."""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = "build-po"


def readme_translated(text):
    """The README naming the English original at its top, without its
    pointer to the Korean, which would be a link to itself."""
    text = re.sub(r"(?m)^한국어 안내: .*\n(?:.+\n)*\n", "", text)
    title, rest = text.split("\n", 1)
    return (f"{title}\n\nThis is a translation of [README.md](README.md), the English "
            "original.\n" + rest)


def joined_rows(text):
    """po4a wraps a Markdown table as a paragraph, each row's line at its
    width; a row ends at its line's end, so each goes back on one line."""
    out = []
    for line in text.split("\n"):
        if out and out[-1].startswith("|") and not out[-1].endswith("|") and line:
            out[-1] += " " + line
        else:
            out.append(line)
    return "\n".join(out)


def screens_as_shown(po):
    """The README's pictures of the screen, its text blocks, show what the
    program shows, in Korean as in English: each is its own translation,
    so that a picture made again needs no translator."""
    entries = po.split("\n\n")
    for i, entry in enumerate(entries):
        if "#. type: Fenced code block (text)" not in entry:
            continue
        lines = [l for l in entry.split("\n") if not l.startswith("#|")]
        lines = [re.sub(r"^#, fuzzy, ", "#, ", l) for l in lines if l != "#, fuzzy"]
        first = next(n for n, l in enumerate(lines) if l.startswith("msgid "))
        at = next(n for n, l in enumerate(lines) if l.startswith("msgstr "))
        entries[i] = "\n".join(lines[:at] + ["msgstr" + lines[first][5:]] + lines[first + 1:at])
    return "\n\n".join(entries)


def undated(template):
    return re.sub(r"POT-Creation-Date: [^\\]*", "", template)


def main():
    os.chdir(ROOT)
    os.makedirs(WORK, exist_ok=True)
    with open("README.md", encoding="utf-8") as f:
        translated = readme_translated(f.read())
    with open(os.path.join(WORK, "README.user.md"), "w", encoding="utf-8") as f:
        f.write(translated)
    with open("po/exam.pot", encoding="utf-8") as f:
        template = f.read()
    subprocess.run(["po4a", "--variable", f"work={WORK}", "--keep", "0", "po/po4a.cfg"],
                   check=True, stdout=subprocess.DEVNULL)
    # A template that changed in its date alone is kept as it was.
    with open("po/exam.pot", encoding="utf-8") as f:
        if undated(f.read()) == undated(template):
            with open("po/exam.pot", "w", encoding="utf-8") as kept:
                kept.write(template)
    # Entries that no document has any more go, rather than stay obsolete.
    subprocess.run(["msgattrib", "--no-obsolete", "--no-wrap", "-o", "po/ko.po", "po/ko.po"],
                   check=True)
    with open("po/ko.po", encoding="utf-8") as f:
        po = f.read()
    shown = screens_as_shown(po)
    if shown != po:
        with open("po/ko.po", "w", encoding="utf-8") as f:
            f.write(shown)
        subprocess.run(["po4a", "--variable", f"work={WORK}", "--keep", "0", "po/po4a.cfg"],
                       check=True, stdout=subprocess.DEVNULL)
    stats = subprocess.run(["msgfmt", "--statistics", "-o", os.devnull, "po/ko.po"],
                           capture_output=True, text=True, check=True).stderr
    with open(os.path.join(WORK, "README.ko.md"), encoding="utf-8") as f:
        korean = joined_rows(f.read())
    with open("README.ko.md", "w", encoding="utf-8") as f:
        f.write(korean)
    if "fuzzy" in stats or "untranslated" in stats:
        print(f"po/ko.po: {stats.strip()}: translate those, then run this again",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
