"""The program's message catalogue: every text it tells the instructor,
found in the sources by xgettext (marked N_, NP_ or as a question file's
fault), in po/program/exam.pot, and its Korean in po/program/ko.po.

    python3 po/program/catalogue.py update   # the template again, ko.po merged
    python3 po/program/catalogue.py check    # fails, naming the texts, where
                                             # the two are behind the sources

After an update, translate what msgmerge left empty or fuzzy in ko.po."""

import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FOLDERS = (".", "console", "console/posix", "console/win32", "marking", "question_file", "quiz")
KEYWORDS = ("N_", "NP_:1,2", "fail:3", "said:4", "worded:2")


def sources(root):
    found = []
    for folder in FOLDERS:
        where = os.path.join(root, folder)
        found += sorted(os.path.join(folder, n) for n in os.listdir(where)
                        if n.endswith((".cpp", ".h")))
    return [os.path.normpath(f) for f in found]


def extract(root, pot):
    """The template of the sources under root, written to pot."""
    subprocess.run(["xgettext", "--language=C++", "--from-code=UTF-8", "--keyword",
                    *[f"--keyword={k}" for k in KEYWORDS], "--add-comments=TRANSLATORS:",
                    "--add-location=file", "--sort-by-file", "--package-name=exam",
                    "--msgid-bugs-address=exam@example.org", "-o", pot, *sources(root)],
                   cwd=root, check=True)


def entries(po):
    """The texts of a PO file: (msgid, msgid_plural) -> (msgstrs, fuzzy)."""
    out, cur, part, fuzzy = {}, None, None, False

    def unquote(s):
        escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
        return re.sub(r"\\(.)", lambda m: escapes.get(m[1], m[0]), s.strip()[1:-1])

    def end():
        if cur and cur["msgid"]:
            out[(cur["msgid"], cur.get("plural"))] = (cur["strs"], fuzzy)

    for line in open(po, encoding="utf-8").read().split("\n") + [""]:
        if line.startswith("#,") and "fuzzy" in line:
            end()
            cur, part, fuzzy = None, None, True
        elif line.startswith("msgid "):
            if part != "msgid":
                if cur is not None:
                    end()
                    fuzzy = False
                cur = {"msgid": "", "strs": []}
            cur["msgid"] = unquote(line[6:])
            part = "msgid"
        elif line.startswith("msgid_plural "):
            cur["plural"] = unquote(line[13:])
            part = "plural"
        elif line.startswith("msgstr"):
            cur["strs"].append(unquote(line.split(" ", 1)[1]))
            part = "msgstr"
        elif line.startswith('"') and cur is not None:
            if part == "msgid":
                cur["msgid"] += unquote(line)
            elif part == "plural":
                cur["plural"] += unquote(line)
            elif part == "msgstr":
                cur["strs"][-1] += unquote(line)
        elif not line.strip() and cur is not None:
            end()
            cur, part, fuzzy = None, None, False
    return out


def problems(root):
    """What the template and the translation lack against the sources."""
    with tempfile.TemporaryDirectory() as d:
        fresh = os.path.join(d, "exam.pot")
        extract(root, fresh)
        wanted = set(entries(fresh))
    pot = set(entries(os.path.join(root, "po", "program", "exam.pot")))
    ko = entries(os.path.join(root, "po", "program", "ko.po"))
    said = [f"exam.pot lacks {m!r}" for m, _ in sorted(wanted - pot, key=str)]
    said += [f"exam.pot holds {m!r}, which no source has" for m, _ in sorted(pot - wanted, key=str)]
    for key in sorted(wanted, key=str):
        strs, fuzzy = ko.get(key, ([], False))
        if not strs or not all(strs):
            said.append(f"ko.po does not translate {key[0]!r}")
        elif fuzzy:
            said.append(f"ko.po's translation of {key[0]!r} is fuzzy")
    return said


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "check"
    if what == "update":
        pot = os.path.join(HERE, "exam.pot")
        extract(ROOT, pot)
        subprocess.run(["msgmerge", "--quiet", "--update", "--backup=off", "--no-wrap",
                        os.path.join(HERE, "ko.po"), pot], check=True)
    said = problems(ROOT)
    for s in said:
        print(s)
    sys.exit(1 if said else 0)


if __name__ == "__main__":
    main()
