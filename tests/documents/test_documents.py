"""What the README says of the program's values, against the values the
end-to-end tests hold the program to: the pause of a declined start, the
box's columns and the narrowest box, the close prompt of a Windows
console window, the exit statuses, and each message that its section on
what goes wrong quotes. The manual page and the Windows guide
take the same values from the program's sources as they are built, and
test_shipped.py and test_packages.py read them there. The README is for those who run the
quiz, CONTRIBUTING.md for those who change it, and their links to each
other's sections lead to sections there are."""

import os
import re

import pytest

from harness import (BANNER_COLUMNS, CLOSE_PROMPT, CLOSING_WORD, DECLINE_PAUSE, EXIT_LOST,
                     EXIT_REFUSED, EXIT_UNSHOWN, NARROWEST_BOX, OUT_OF_RANGE, warning)

# Each statement of a value, as the README words it: a pattern whose one
# group is the value, and the value.
STATEMENTS = {
    "the_pause": (r"after a pause of ([0-9.]+) seconds", f"{DECLINE_PAUSE:g}"),
    "the_box_columns": (r"the box is ([0-9]+) columns wide", str(BANNER_COLUMNS)),
    "the_banner_columns": (r"narrower than its ([0-9]+) columns", str(BANNER_COLUMNS)),
    "the_narrowest_box": (r"Narrower than ([0-9]+) columns, where the longest text",
                          str(NARROWEST_BOX)),
    "the_close_prompt": (r'then adds "([^"]*)" \(press Enter to close the window\)',
                         CLOSE_PROMPT),
    # What goes wrong quotes each message as the screen shows it.
    "every_quote_of_the_close_prompt": (r'"([^"]*)" \(press Enter to close the window\)',
                                        CLOSE_PROMPT),
    "the_closing_word": (r'"([^"]*)" \(the end\)', CLOSING_WORD),
    "the_out_of_range_message": (r'"([^"]*)" \(the number is out of range\)', OUT_OF_RANGE),
    "the_pause_of_a_window": (r"its window closes ([0-9.]+) seconds later", f"{DECLINE_PAUSE:g}"),
    "the_start_of_a_file_message": (r"`([^`]*)` and a reason",
                                    warning("", "", "").decode().rstrip("\r\n")),
    "the_status_of_a_refusal": (r"\| ([0-9]+) \| an answer was refused", str(EXIT_REFUSED)),
    "the_status_of_lost_answers": (r"\| ([0-9]+) \| `Exam.txt` could not be created",
                                   str(EXIT_LOST)),
    "the_status_of_a_terminal_not_shown_the_texts": (
        r"\| ([0-9]+) \| standard output is a terminal whose set", str(EXIT_UNSHOWN)),
    "the_status_of_a_missing_converter": (r"and ends with status ([0-9]+) before the banner",
                                          str(EXIT_UNSHOWN)),
}


@pytest.fixture(scope="module")
def readme(pytestconfig):
    with open(os.path.join(pytestconfig.getoption("--source"), "README.md"),
              encoding="utf-8") as f:
        # A statement may run over a line end.
        return re.sub(r"\s*\n\s*", " ", f.read())


@pytest.mark.parametrize("pattern, value", STATEMENTS.values(), ids=STATEMENTS.keys())
def test_the_readme_states(readme, pattern, value):
    stated = re.findall(pattern, readme)
    assert stated, f"the README no longer says /{pattern}/: say it, or change this table"
    assert set(stated) == {value}, f"the README says {stated}, the program {value!r}"


def read(pytestconfig, name):
    with open(os.path.join(pytestconfig.getoption("--source"), name), encoding="utf-8") as f:
        return f.read()


def headings(markdown):
    return re.findall(r"(?m)^##+ (.*)$", markdown)


def anchor(heading):
    """A heading's anchor, as GitHub and cmark-gfm make it."""
    return re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")


FOR_DEVELOPERS = ["Working on it", "Presets", "Making a release", "Layout"]
FIRST_COMMANDS = ("# exam\n\n```sh\ncmake -S . -B build && cmake --build build && ./build/exam\n"
                  "./test.sh\n```\n")


def test_the_readme_for_running_it_contributing_for_changing_it(pytestconfig):
    readme, contributing = read(pytestconfig, "README.md"), read(pytestconfig, "CONTRIBUTING.md")
    assert readme.startswith(FIRST_COMMANDS), "the README does not start with its two commands"
    assert not set(FOR_DEVELOPERS) & set(headings(readme)), "sections for developers in the README"
    assert set(FOR_DEVELOPERS) <= set(headings(contributing)), "CONTRIBUTING.md lacks a section"
    for name in ("README.md", "README.ko.md"):
        assert "](CONTRIBUTING.md)" in read(pytestconfig, name), f"{name} does not link it"


@pytest.mark.parametrize("name", ["README.md", "README.ko.md", "CONTRIBUTING.md"])
def test_links_to_a_section_find_it(pytestconfig, name):
    text = read(pytestconfig, name)
    missing = [f"{target}#{section}"
               for target, section in re.findall(r"\]\(([\w.]+\.md)#([^)]+)\)", text)
               if section not in map(anchor, headings(read(pytestconfig, target)))]
    assert not missing, f"{name} links to sections that are not there: {missing}"
