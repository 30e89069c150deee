"""The Korean translation is in step with the English, and its documents
read as documents: po/ko.po has no paragraph untranslated, fuzzy or
obsolete, and is what po/translate.py makes of the release's files, as
README.ko.md is; a paragraph of the English changed alone fails
translate.py; README.ko.md renders with the English tables, row for row
and cell for cell, and links only to files there are; and the build makes
the manual pages again once ko.po or the quiz's texts change. The Korean
of the documents and of the program's catalogue keeps po/glossary.txt's
one term for each thing."""

import ast
import os
import re
import shutil
import subprocess

import pytest

from harness import copy_tracked, scratch

pytestmark = pytest.mark.native


def translate(tree):
    return subprocess.run(["/usr/bin/python3", os.path.join(tree, "po", "translate.py")],
                          capture_output=True, text=True)


def undated(po):
    return re.sub(r'"POT-Creation-Date: [^"]*"', "", po)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def test_the_korean_follows_the_english(pytestconfig):
    source = pytestconfig.getoption("--source")
    kept = os.path.join(source, "po", "ko.po")
    stats = subprocess.run(["msgfmt", "--statistics", "-o", os.devnull, kept],
                           capture_output=True, text=True, check=True).stderr
    assert "fuzzy" not in stats and "untranslated" not in stats, f"po/ko.po: {stats.strip()}"
    obsolete = subprocess.run(["msgattrib", "--only-obsolete", kept], capture_output=True,
                              text=True, check=True).stdout
    assert not obsolete.strip(), "po/ko.po keeps entries no document has"
    with scratch() as d:
        copy_tracked(source, d)
        # Made, not kept from the copy.
        os.remove(os.path.join(d, "README.ko.md"))
        r = translate(d)
        assert r.returncode == 0, f"po/translate.py: {r.stderr.strip()}"
        assert read(os.path.join(d, "README.ko.md")) == read(os.path.join(source, "README.ko.md")), \
            "README.ko.md is not what po/ko.po makes: run python3 po/translate.py"
        assert undated(read(os.path.join(d, "po", "ko.po"))) == undated(read(kept)), \
            "po/ko.po is not what po/translate.py makes of the documents: run it"


# A paragraph of each document, and a word added to it.
CHANGED = {
    "the_manual_page": ("doc/exam.1", "It marks nothing and shows no result.",
                        "It marks nothing and shows no result at all."),
    "the_windows_guide": ("doc/windows.txt", "It needs nothing but Windows itself.",
                          "It needs nothing but Windows itself, at all."),
    "the_readme": ("README.md", "The quiz marks nothing and shows no result;",
                   "The quiz marks nothing and shows no result at all;"),
    "the_readme_at_its_end": ("README.md", "A 64-bit Windows build (preset `win64`) is only built.",
                              "A 64-bit Windows build (preset `win64`) is only built, at all."),
}


@pytest.mark.parametrize("path, old, new", CHANGED.values(), ids=CHANGED.keys())
def test_a_paragraph_changed_in_the_english_alone_fails(pytestconfig, path, old, new):
    with scratch() as d:
        copy_tracked(pytestconfig.getoption("--source"), d)
        text = read(os.path.join(d, path))
        assert old in text, f"{path} no longer says {old!r}: change this table"
        with open(os.path.join(d, path), "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))
        r = translate(d)
    assert r.returncode != 0, f"po/translate.py passed with {path} changed"
    assert "fuzzy" in r.stderr, r.stderr


def obsolete_entries(po):
    return subprocess.run(["msgattrib", "--only-obsolete", po], capture_output=True, text=True,
                          check=True).stdout.strip()


# A paragraph of each document, removed whole: its blank line after it too.
REMOVED = {
    "from_the_manual_page": ("doc/exam.1", ".PP\nThere is no header and no name of the examinee.\n"),
    "from_the_readme": ("README.md", "Only SIGKILL and a power cut lose answers not yet written. A "
                        "signal that\nwas ignored when the program started, as under `nohup`, stays "
                        "ignored.\n\n"),
}


@pytest.mark.parametrize("path, paragraph", REMOVED.values(), ids=REMOVED.keys())
def test_a_paragraph_removed_leaves_no_obsolete_entry(pytestconfig, path, paragraph):
    """Its translation goes with it, and translate.py passes: nothing is left
    for the translation test to find later."""
    with scratch() as d:
        copy_tracked(pytestconfig.getoption("--source"), d)
        text = read(os.path.join(d, path))
        assert paragraph in text, f"{path} no longer has {paragraph!r}: change this table"
        with open(os.path.join(d, path), "w", encoding="utf-8") as f:
            f.write(text.replace(paragraph, "", 1))
        r = translate(d)
        assert r.returncode == 0, f"po/translate.py: {r.stderr.strip()}"
        po = os.path.join(d, "po", "ko.po")
        assert not obsolete_entries(po), f"po/ko.po keeps obsolete entries:\n{obsolete_entries(po)}"
        first = " ".join(paragraph.replace(".PP", "").split()[:4])
        assert first not in read(po), f"po/ko.po still has {first!r}"


def test_a_readme_picture_made_again_needs_no_hand_copy(pytestconfig):
    """A picture of the screen changed as test_readme_screen.py writes it: the
    Korean takes it as it is, and translate.py passes."""
    old, new = "Are You Ready?(Y/N) : y\n```", "Are You Ready?(Y/N) : Y\n```"
    with scratch() as d:
        copy_tracked(pytestconfig.getoption("--source"), d)
        path = os.path.join(d, "README.md")
        text = read(path)
        assert text.count(old) == 1, f"README.md's picture no longer ends {old!r}: change this test"
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))
        r = translate(d)
        assert r.returncode == 0, f"po/translate.py: {r.stderr.strip()}"
        korean = read(os.path.join(d, "README.ko.md"))
    assert new in korean and old not in korean, "README.ko.md does not show the picture made again"


def tables(markdown):
    """The tables cmark-gfm renders of a Markdown text: each its rows, each
    row its cells' texts."""
    html = subprocess.run(["cmark-gfm", "-e", "table"], input=markdown, capture_output=True,
                          text=True, check=True).stdout
    return [[re.findall(r"<t[hd][^>]*>(.*?)</t[hd]>", row, re.S)
             for row in re.findall(r"<tr>(.*?)</tr>", table, re.S)]
            for table in re.findall(r"<table>(.*?)</table>", html, re.S)]


def test_the_korean_readme_renders_as_the_english(pytestconfig):
    if shutil.which("cmark-gfm") is None:
        pytest.skip("no cmark-gfm, which renders Markdown's tables (Debian: cmark-gfm)")
    source = pytestconfig.getoption("--source")
    korean = read(os.path.join(source, "README.ko.md"))
    english = read(os.path.join(source, "README.md"))
    shapes = [[len(row) for row in t] for t in tables(english)]
    assert [[len(row) for row in t] for t in tables(korean)] == shapes, \
        "README.ko.md's tables are not the English ones, row for row and cell for cell"
    cells = [cell for t in tables(korean) for row in t for cell in row]
    assert any("Ctrl+\\" in cell for cell in cells), "Ctrl+\\ does not show"


def test_the_korean_documents_name_files_that_are_there(pytestconfig):
    source = pytestconfig.getoption("--source")
    korean = read(os.path.join(source, "README.ko.md"))
    links = re.findall(r"\]\(([^)#]+)(?:#[^)]*)?\)", korean)
    assert "README.ko.md" not in links, "README.ko.md links to itself"
    missing = [l for l in links if not re.match(r"\w+:", l)
               and not os.path.exists(os.path.join(source, l))]
    assert not missing, f"README.ko.md links to files that are not there: {missing}"
    # The Korean manual page, where its pointer says it is: as man finds
    # it installed, or in the build tree.
    assert "`man -L ko exam`" in korean, "the Korean manual page is not named"
    assert "build/exam.ko.1" in korean
    with open(os.path.join(source, "cmake", "packaging.cmake")) as f:
        packaging = f.read()
    assert "exam.ko.1.gz" in packaging and "ko/man1" in packaging
    # The Korean guide names the English one and itself as the zip holds them.
    po = read(os.path.join(source, "po", "ko.po"))
    assert "영어 안내 README.txt, 이 안내" in po, "README.ko.txt does not name README.txt"


def po_entries(po):
    """(flags, msgid, msgstr) of each entry of a PO file, its strings joined."""
    def joined(block, key):
        m = re.search(rf'(?ms)^{key} (".*?")\n(?=msg|\Z)', block + "\n")
        if not m:
            return ""
        return "".join(ast.literal_eval(s) for s in re.findall(r'"(?:[^"\\]|\\.)*"', m.group(1)))
    for block in po.split("\n\n"):
        flags = " ".join(re.findall(r"(?m)^#, (.*)$", block))
        yield flags, joined(block, "msgid"), joined(block, "msgstr")


def test_the_korean_examples_and_references_are_the_englishs(pytestconfig):
    """Each command of an English example stands in the Korean example, and
    a reference to a section of the page names it by its Korean title."""
    entries = list(po_entries(read(os.path.join(pytestconfig.getoption("--source"), "po",
                                                "ko.po"))))
    titles = {i: s for _, i, s in entries if re.fullmatch(r"[A-Z][A-Z ]+[A-Z]", i) and s != i}
    lost, english = [], []
    for flags, msgid, msgstr in entries:
        if "no-wrap" in flags:
            lost += [line for line in msgid.split("\n")
                     if line.startswith("$ ") and line not in msgstr.split("\n")]
        english += [f"B<{t}>" for t in titles if f"B<{t}>" in msgstr]
    assert not lost, f"the Korean examples lack these commands: {lost}"
    assert not english, f"the Korean refers to sections by their English titles: {english}"


# An edit, and what the next build's manual page then says.
EDITS = {
    "the_korean": ("po/ko.po", "텍스트 콘솔에서 보는 객관식 퀴즈", "고친 이름",
                   "exam.ko.1", "고친 이름"),
    "a_value_of_the_quiz": ("cmake/values.cmake", "set(EXAM_BANNER_NARROWEST 46)",
                            "set(EXAM_BANNER_NARROWEST 48)", "exam.1", "Narrower than 48 columns"),
    # The count, in the manual page and in the RPM's summary, capitalised.
    "the_count_in_the_page": ("cmake/values.cmake", "set(EXAM_QUESTIONS 3)",
                              "set(EXAM_QUESTIONS 4)", "exam.1",
                              r"puts its four \%built-in"),
    "the_count_in_the_package": ("cmake/values.cmake", "set(EXAM_QUESTIONS 3)",
                                 "set(EXAM_QUESTIONS 4)", "exam.spec",
                                 "Summary: Four-question quiz"),
}


@pytest.mark.parametrize("path, old, new, page, says", EDITS.values(), ids=EDITS.keys())
def test_the_manual_pages_follow_an_edit_at_the_next_build(pytestconfig, path, old, new, page,
                                                           says):
    """The pages and the RPM spec are made as the build is configured: an
    edit of po/ko.po or of the quiz's values or count makes the next build
    configure again."""
    with scratch() as d:
        copy_tracked(pytestconfig.getoption("--source"), d)

        def run(*argv):
            r = subprocess.run(argv, cwd=d, capture_output=True, text=True)
            assert r.returncode == 0, f"{argv}: {r.stdout[-2000:]}{r.stderr[-2000:]}"
        # The pages come with the configure step; any target's build checks
        # first whether it must run again, so the smallest one will do: one
        # without the sheet, which a count changed alone stops.
        run("cmake", "-S", ".", "-B", "build", "-DBUILD_TESTING=OFF")
        text = read(os.path.join(d, path))
        assert old in text, f"{path} no longer says {old!r}: change this table"
        with open(os.path.join(d, path), "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))
        run("cmake", "--build", "build", "--target", "streams")
        made = " ".join(read(os.path.join(d, "build", page)).replace("\\-", "-").split())
        assert says in made, f"{page} does not say {says!r} at the build after {path} changed"


def glossary(source):
    """po/glossary.txt's terms: (English, Korean, rejected patterns, the
    document they hold or None for all); "[doc/windows.txt]" after the
    English holds that document alone."""
    terms = []
    for line in read(os.path.join(source, "po", "glossary.txt")).splitlines():
        if line.strip() and not line.startswith("#"):
            english, korean, *rejected = [part.strip() for part in line.split(" | ")]
            assert rejected, f"po/glossary.txt: {english!r} rejects no variant"
            scoped = re.fullmatch(r"(.*) \[(\S+)\]", english)
            document = scoped[2] if scoped else None
            terms.append((scoped[1] if scoped else english, korean, rejected, document))
    return terms


def korean_texts(source):
    """Every Korean text of the documents and of the program: its file, the
    documents it comes from and the text."""
    texts = []
    for po in (os.path.join("po", "ko.po"), os.path.join("po", "program", "ko.po")):
        # A text kept as it is laid out goes on over further lines.
        for refs, quoted in re.findall(r'(?m)((?:^#.*\n)*)^msgid(?:.*\n)+?'
                                       r'^msgstr(?:\[\d\])? ((?:".*"\n?)+)',
                                       read(os.path.join(source, po))):
            documents = set(re.findall(r"(?m)^#: (\S+)", refs))
            texts.append((po, documents, "".join(re.findall(r'"(.*)"', quoted))))
    return texts


def test_the_korean_keeps_the_glossary(pytestconfig):
    source = pytestconfig.getoption("--source")
    found = []
    for english, korean, rejected, document in glossary(source):
        for where, documents, text in korean_texts(source):
            if document is not None and document not in documents:
                continue
            for variant in rejected:
                for m in re.finditer(variant, text):
                    found.append(f"{where}: {m[0]!r} for {english!r}, where the glossary has "
                                 f"{korean!r}: ...{text[max(0, m.start() - 30):m.end() + 30]}...")
    assert not found, "\n".join(found)
