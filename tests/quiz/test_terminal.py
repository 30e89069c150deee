"""The quiz as an examinee meets it in a terminal, run inside tmux: what the
screen shows, when the prompt appears, what a keystroke does. A .exe runs
under Wine's console."""

import time

import pytest

from harness import (ANSWER_PROMPT, ANSWERS, BANNER, BANNER_TEXTS, CLOSING_WORD, COMPLETED,
                     COUNT, OUT_OF_RANGE, QUESTIONS, START_PROMPT, WINE, WINE_CMD,
                     answer_lines, answers, assert_paused, command, display_columns, filled,
                     question, rows, watch_sleeping, windows_path)

# Answers of an earlier examinee, for a session that starts with them.
OLD = b"1 \r\n1 \r\n1 \r\n"


def opening_screen(t, old=None):
    """The banner whole, its right edges in one column, Exam.txt as it was."""
    t.wait_for_prompt()
    lines = t.screen()
    for i, line in enumerate(BANNER):
        want = filled(line)
        assert lines[i].rstrip() == want.rstrip(), f"banner line {i + 1}"
        assert display_columns(want) == 78, f"banner line {i + 1}"
    assert {display_columns(lines[i].rstrip()[:-1]) for i in range(9)} == {76}, "right edges"
    assert t.answers() == old, "Exam.txt touched before the start"


def test_full_run(exe, tmux):
    t = tmux(command(exe), old=OLD)
    opening_screen(t, OLD)
    t.answer("y", 0)
    assert t.row_of(filled(BANNER[1])) < 0, "banner still on screen after the start"
    assert t.pane("#{history_size}") == "0", "scrollback kept the banner"
    t.wait_for_prompt(ANSWER_PROMPT)
    assert t.answers() == b"", "Exam.txt not emptied at the start"
    for n in range(COUNT - 1):
        t.answer(str(ANSWERS[n]), n + 1)
        assert t.row_of(QUESTIONS[n][0]) < 0, f"question {n + 1} not cleared"
        assert t.answers() == b"", "Exam.txt written before the end"
    t.keys(str(ANSWERS[-1]), "Enter")
    t.wait_for("the end", lambda: t.ended_with() == 0)
    last = question(COUNT - 1, t.columns).count("\n")
    assert t.screen()[last].rstrip() == ANSWER_PROMPT + str(ANSWERS[-1]), \
        "last answer not left on screen"
    assert t.answers() == COMPLETED


def test_out_of_range(exe, tmux):
    t = tmux(command(exe))
    t.start_quiz()
    t.answer("4", 1)
    t.keys("9", "Enter")
    prompt = question(1, t.columns).count("\n")
    t.wait_for("the refusal", lambda: t.row_of(OUT_OF_RANGE) == prompt + 1)
    assert t.row_of(ANSWER_PROMPT + "9") == prompt, "typed answer not left on screen"
    t.wait_for("the end", lambda: t.ended_with() == 1)
    assert t.answers() == b"4 \r\n"


def test_decline(exe, tmux):
    t = tmux(command(exe))
    t.wait_for_prompt()
    asleep = watch_sleeping(t.program_pid())
    typed = time.monotonic()  # the pause cannot have begun before this
    t.keys("n", "Enter")
    # The closing word is on the screen while the program pauses, not
    # only at its end: seen, then a good part of the pause still to come.
    t.wait_for("the closing word", lambda: t.row_of(CLOSING_WORD) == 10)
    shown = time.monotonic()
    assert t.row_of(START_PROMPT + "n") == 9, "prompt and reply not left on screen"
    assert t.row_of(filled(BANNER[1])) == 1, "banner cleared on a decline"
    t.wait_for("the end", lambda: t.ended_with() == 0)
    end = time.monotonic()
    slept = None if exe.endswith(".exe") else asleep()
    assert_paused(end - typed, end - shown, "from the reply, the run", slept)
    assert end - shown >= 0.5, (f"closing word first seen {shown - typed:.2f} s after the reply "
                                f"and {end - shown:.2f} s before the end, not for the pause")
    assert t.answers() is None, "Exam.txt made on a decline"


# The rows that tests draw for a narrow terminal, checked on texts of their
# own: at a blank, the rest under the text after the line's marks, whatever
# it begins with; past half the row no indent; a word wider than the room
# on a row of its own.
LONG = ":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가."
WORDY = ":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가."
BROKEN = [
    (LONG, 80,
     [":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은",
      "      무엇인가."]),
    (LONG, 81, [LONG]),
    (LONG, None, [LONG]),
    (LONG, 43,
     [":> 2. 배열의 이름을 a로 선언 한 경우에 다음",
      "      중, 다른 것을 출력하는 것은 무엇인가."]),
    (":> - 1. while문 / 2. switch문 / 3. do ~ while문 / 4. for문", 40,
     [":> - 1. while문 / 2. switch문 / 3. do ~",
      "        while문 / 4. for문"]),
    (":> - 1. & / 2. * / 3. -> / 4. . / 5. ~ / 6. !", 20,
     [":> - 1. & / 2. * /", "        3. -> / 4. .", "        / 5. ~ / 6.", "        !"]),
    (":> - 1. strlen / 2. strcpy / 3. strncpy / 4. strcat", 14,
     [":> - 1. strlen", "/ 2. strcpy /", "3. strncpy /", "4. strcat"]),
    (WORDY, 14,
     [":> 3. 다음 중,", "      할당 된", "      배열의", "      길이만큼", "      문자열을",
      "      복사해주는", "      String.h", "      의", "      함수는", "      무엇인가."]),
    ("https://en.cppreference.com/w/c/io/fscanf", 20,
     ["https://en.cppreference.com/w/c/io/fscanf"]),
]


@pytest.mark.parametrize("text, columns, broken", BROKEN)
def test_the_rows_tests_draw(text, columns, broken):
    assert rows(text, columns) == broken


# The width terminals open with, and on Windows 81, where a console breaks
# as at 80, since its last column is not written: each question as it
# breaks at a blank there.
@pytest.mark.parametrize("width", [80, pytest.param(81, marks=pytest.mark.windows)])
def test_questions_broken_at_a_blank(exe, tmux, width):
    t = tmux(command(exe), width=width)
    t.start_quiz()
    for n in range(1, COUNT):
        t.answer(str(ANSWERS[n - 1]), n)
        t.wait_for_prompt(ANSWER_PROMPT)
    t.keys(str(ANSWERS[-1]), "Enter")
    assert t.wait_for_end() == 0
    assert t.answers() == COMPLETED


@pytest.mark.parametrize("width", [60, 50])
def test_narrow_box(exe, tmux, width):
    """A pane narrower than the banner: a closed box as wide as whole box
    characters allow, each text after its left edge, the prompt under it.
    A Windows console is given one column less."""
    room = width - exe.endswith(".exe")
    box = room - room % 2
    t = tmux(command(exe), width=width)
    t.wait_for_prompt()
    lines = t.screen()
    for i, line in enumerate(lines[:9]):
        edge = "┌└"[i // 8] + "┐┘"[i // 8] if i in (0, 8) else "││"
        row = line.rstrip()
        assert row[:1] == edge[0] and row[-1:] == edge[1] and display_columns(row) == box - 1, \
            f"row {i + 1} is no part of a closed box {box} columns wide: {line!r}"
        if 0 < i < 8:
            assert row[2:-1].rstrip() == BANNER_TEXTS[i - 1].rstrip(), f"row {i + 1}"
    assert lines[9] == START_PROMPT.rstrip(), "prompt row"
    t.keys("n", "Enter")
    t.wait_for("the closing word", lambda: t.row_of(CLOSING_WORD) == 10)
    t.wait_for("the end", lambda: t.ended_with() == 0)


# Wine's console on a terminal takes neither Ctrl+D nor Ctrl+Z as the end
# of input, and is not meant for the C locale.
@pytest.mark.native
def test_end_of_input_refuses(exe, tmux):
    t = tmux(command(exe))
    t.start_quiz()
    t.keys("Enter", "Enter")
    t.answer("2", 1)
    t.wait_for_prompt(ANSWER_PROMPT)
    # Ctrl+D echoes nothing, so the message follows the prompt.
    t.keys("C-d")
    prompt = question(1, t.columns).count("\n")
    t.wait_for("the refusal", lambda: t.row_of(ANSWER_PROMPT + OUT_OF_RANGE) == prompt)
    t.wait_for("the end", lambda: t.ended_with() == 1)
    assert t.answers() == b"2 \r\n"


@pytest.mark.native
def test_ctrl_z_byte_drops_rest_of_line(exe, tmux):
    # Typed as Ctrl+V Ctrl+Z it is the byte, not the suspend key: the rest
    # of its line goes, and input goes on with the next line.
    t = tmux(command(exe))
    t.start_quiz()
    t.keys("1", " ", "C-v", "C-z", "Enter")
    t.answer("2", 2)
    for n in range(2, COUNT - 1):
        t.answer(str(ANSWERS[n]), n + 1)
    t.keys(str(ANSWERS[-1]), "Enter")
    assert t.wait_for_end() == 0
    assert t.answers() == COMPLETED


@pytest.mark.native
def test_korean_under_c_locale(exe, tmux):
    # A terminal under the C locale is taken to be UTF-8.
    t = tmux(command(exe), locale="C")
    opening_screen(t)
    t.answer("y", 0)


@pytest.mark.native
def test_text_left_on_the_line(exe, tmux):
    # The question of how wide a box character is drawn erases only what
    # it wrote: what stood before the cursor stays, and the banner follows
    # it as it would on a terminal that is not asked.
    t = tmux(["sh", "-c", 'printf "Name: "; exec "$0"', exe])
    t.wait_for_prompt()
    lines = t.screen()
    assert lines[0].rstrip() == "Name: " + filled(BANNER[0]).rstrip(), "first row"
    assert lines[1].rstrip() == filled(BANNER[1]).rstrip(), "second row"
    t.answer("y", 0)


@pytest.mark.windows
def test_korean_on_code_page_949(exe, tmux):
    # The bytes go out as held; a console with a CP949 font would draw the
    # boxes two columns wide, this terminal draws them one.
    t = tmux([WINE, WINE_CMD, "/c", f"chcp 949 >nul && {windows_path(exe)}"])
    t.wait_for_prompt()
    assert t.row_of("│" + BANNER[1][1:-1] + "│") == 1, "banner text not shown as held"
    t.answer("y", 0)


@pytest.mark.parametrize("first", ["3", ""], ids=["then_the_first_answer", "alone_on_its_line"])
def test_hangul_y_typed_starts_as_y(exe, tmux, first):
    """ㅛ, which the Y key types in Hangul mode, typed at the prompt: the
    same screens, Exam.txt and status as y. tmux types it in UTF-8; Wine's
    console on code page 949 hands it over as CP949."""
    if exe.endswith(".exe"):
        argv = [WINE, WINE_CMD, "/c", f"chcp 949 >nul && {windows_path(exe)}"]
    else:
        argv = command(exe)
    given = answers(3)
    seen = {}
    for key in ("y", "ㅛ"):
        t = tmux(argv)
        t.wait_for_prompt()
        screens = []
        if first:
            t.answer(key + first, 1)
            rest = given[1:]
        else:
            t.answer(key, 0)
            rest = given
        screens.append(t.screen())
        for n, a in enumerate(rest[:-1]):
            t.answer(str(a), COUNT - len(rest) + n + 1)
            screens.append(t.screen())
        t.keys(str(rest[-1]), "Enter")
        seen[key] = (screens, t.wait_for_end(), t.answers())
    assert seen["y"][1:] == (0, answer_lines(*given))
    assert seen["ㅛ"] == seen["y"]
