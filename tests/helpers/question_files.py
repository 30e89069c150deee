"""The question files that the question file's modules share: the pieces
they are made of, the file's limits, and the tables of good files and bad
ones, each bad one with the line and the reason it is refused for."""

from typing import NamedTuple

from harness import run, typed, windows_path


OLD = b"earlier answers\r\n"
# The file's limits (question_file/aiken.h), which the manual states.
QUESTIONS_MAX, LINE_MAX, FILE_MAX = 100, 1024, 65536


def arg(exe, path):
    """A path as the program is handed it: a Windows one for a .exe."""
    return windows_path(path) if exe.endswith(".exe") else path


def complete(exe, d, args, count, timeout=60):
    """A complete run of count answers in d with args."""
    return run(exe, b"y\n" + typed(*[(n % 4) + 1 for n in range(count)]), d, args,
               timeout=timeout)


ONE = ("다음 중, 반복문이 아닌 문법은 무엇인가.", ("while문", "switch문", "do ~ while문", "for문"))
TWO = ("What does sizeof(char) give?", ("0", "1", "2", "it depends"))
LONG = ("배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가. " * 3).strip()
WIDE = (LONG, ("a", "*a", "&a", "&a[0]"))


def aiken(*questions, mark=")", answer=False, end="\n", between="\n"):
    """The questions in the Aiken format, as text: the examinees' copy, or
    with an ANSWER line each, the key."""
    out = []
    for text, choices in questions:
        lines = text.split("\n") + [f"{'ABCDE'[i]}{mark} {c}" for i, c in enumerate(choices)]
        if answer:
            lines.append("ANSWER: B")
        out.append(end.join(lines) + end)
    return between.join(out)


class Good(NamedTuple):
    data: bytes
    questions: tuple  # (text, choices) as shown


# A question of three lines: indented code, a tab; two choices, five.
CODE = ("다음 코드의 출력은 무엇인가.\n    int a = 7, b = 2;\n\tprintf(\"%d %d\\n\", a / b, a % b);",
        ("3 1", "3.5 1", "3 1.5"))
TRUE_FALSE = ("C에서 0은 거짓이다.", ("참", "거짓"))
FIVE = ("다음 중, 반복문이 아닌 문법은 무엇인가.", ("while문", "switch문", "do ~ while문", "for문", "goto문"))
# Choices that hold C's division: one a line, piped too.
DIVISION = ("3.5를 출력하는 식은?", ("a / b", "(double)a / b", "a % b", "a / (double)(b / 2)"))
MANY = tuple((f"Question {n}?", (f"a{n}", f"b{n}", f"c{n}", f"d{n}"))
             for n in range(1, QUESTIONS_MAX + 1))
AT_THE_LINE_LIMIT = ("Q", ("x" * (LINE_MAX - 3), "b", "c", "d"))
# Blank lines pad a file to its limit, and are ignored.
AT_THE_FILE_LIMIT = aiken(TWO).encode()
AT_THE_FILE_LIMIT += b"\n" * (FILE_MAX - len(AT_THE_FILE_LIMIT))

GOOD = {
    "utf8": Good(aiken(ONE, TWO).encode(), (ONE, TWO)),
    # UTF-8 that reads as CP949 too, as other characters: "각a" is "媛갵"
    # there. UTF-8 is tried first.
    "utf8_that_is_also_cp949": Good(aiken(("각a", ("x", "y", "z", "w"))).encode(),
                                    (("각a", ("x", "y", "z", "w")),)),
    "utf8_with_a_byte_order_mark": Good(b"\xef\xbb\xbf" + aiken(ONE, TWO).encode(), (ONE, TWO)),
    "cp949": Good(aiken(ONE, TWO).encode("cp949"), (ONE, TWO)),
    "cp949_crlf": Good(aiken(ONE, TWO, end="\r\n").encode("cp949"), (ONE, TWO)),
    "utf8_crlf": Good(aiken(ONE, TWO, end="\r\n", between="\r\n").encode(), (ONE, TWO)),
    "choices_with_a_full_stop": Good(aiken(ONE, TWO, mark=".").encode(), (ONE, TWO)),
    # Blanks at either end of a line are not its text; a tab may follow
    # the letter; blank lines are ignored wherever they stand.
    "blanks_around_the_texts": Good(
        b"\n\n  " + ONE[0].encode() + b"  \n\tA)\twhile\xeb\xac\xb8 \nB) switch\xeb\xac\xb8\n"
        b"C) do ~ while\xeb\xac\xb8\nD) for\xeb\xac\xb8\t\n\n\n",
        (ONE,)),
    "no_line_end_at_the_end": Good(aiken(ONE).encode().rstrip(b"\n"), (ONE,)),
    "a_question_of_three_lines_with_code": Good(aiken(CODE, TRUE_FALSE).encode(), (CODE, TRUE_FALSE)),
    "five_choices_in_cp949": Good(aiken(FIVE).encode("cp949"), (FIVE,)),
    "a_choice_holding_a_slash": Good(aiken(DIVISION).encode(), (DIVISION,)),
    # " / " as shown, once its tab is set out.
    "a_tab_before_a_slash": Good(aiken(("Q", ("a\t/ b", "c"))).encode(), (("Q", ("a\t/ b", "c")),)),
    "numbered_in_the_file": Good(aiken(("1. " + TWO[0], TWO[1])).encode(), (TWO,)),
    "one_question": Good(aiken(TWO).encode(), (TWO,)),
    "as_many_as_the_limit": Good(aiken(*MANY).encode(), MANY),
    "a_question_wider_than_80_columns": Good(aiken(WIDE).encode(), (WIDE,)),
    "a_line_at_the_limit": Good(aiken(AT_THE_LINE_LIMIT).encode(), (AT_THE_LINE_LIMIT,)),
    "a_file_at_the_limit": Good(AT_THE_FILE_LIMIT, (TWO,)),
}


class Bad(NamedTuple):
    data: bytes
    line: int  # 0: the file as a whole
    reason: str


ONE_CHOICE = "Q\nA) a\n"
FOUR = "A) a\nB) b\nC) c\nD) d\n"
KEY_REFUSED = ('an ANSWER line, which every examinee could read: ask the copy that '
               '"exam --copy key > copy" writes')
UTF16 = "UTF-16 text, as Notepad's \"Unicode\" saves it: save it as UTF-8 or ANSI"

BAD = {
    "empty": Bad(b"", 0, "no question in the file"),
    "blank_lines_only": Bad(b"\n \r\n\t\n", 0, "no question in the file"),
    "one_choice_then_a_blank_line": Bad((ONE_CHOICE + "\nQ2\n" + FOUR).encode(), 3,
                                        "a question needs two to five choices, A to E; "
                                        "this one has 1"),
    "one_choice_then_the_end": Bad(ONE_CHOICE.encode(), 2,
                                   "a question needs two to five choices, A to E; this one has 1"),
    "one_choice_then_an_answer": Bad(b"Q\nA) a\nANSWER: A\n", 3,
                                     "a question needs two to five choices, A to E; "
                                     "this one has 1"),
    "a_sixth_choice": Bad(("Q\n" + FOUR + "E) e\nF) f\n").encode(), 7,
                          "a question has five choices at most, A to E; this one has a sixth, F"),
    # The key, which every examinee could read, refused at its first ANSWER.
    "the_key": Bad(aiken(ONE, TWO, answer=True).encode(), 6, KEY_REFUSED),
    "the_key_in_cp949_crlf": Bad(aiken(FIVE, answer=True, end="\r\n").encode("cp949"), 7,
                                 KEY_REFUSED),
    "the_key_with_one_answer": Bad(aiken(ONE, TWO).encode() + b"ANSWER: A\n", 12, KEY_REFUSED),
    # The faults as written.
    "no_blank_after_the_letter": Bad(b"Q\nA)int\nB) b\n", 2,
                                     'no blank after "A)", which a choice needs'),
    "a_full_width_letter": Bad("Q\nＡ) a\nＢ) b\n".encode(), 2,
                               'a full-width "\uff21)" where "A)" should stand'),
    "a_full_width_parenthesis": Bad("Q\nA） a\nB） b\n".encode("cp949"), 2,
                                    'a full-width "A\uff09" where "A)" should stand'),
    "both_full_width": Bad("Q\nＡ） a\nＢ） b\n".encode(), 2,
                           'a full-width "\uff21\uff09" where "A)" should stand'),
    "a_full_width_letter_before_a_division": Bad("Q\nＡ) a / b\nB) b\n".encode("cp949"), 2,
                                                 'a full-width "\uff21)" where "A)" should stand'),
    "a_blank_before_the_parenthesis": Bad(b"Q\nA ) a\nB ) b\nANSWER: A\n", 2,
                                          '"A )" where "A)" should stand'),
    "a_blank_before_the_stop": Bad(b"Q\nA) a\nB . b\n", 3, '"B ." where "B)" should stand'),
    "numbered_choices": Bad(b"Q\n1) a\n2) b\n", 2, 'a choice numbered "1)" where "A)" should stand'),
    "circled_numbers": Bad("Q\n① a\n② b\n".encode(), 2,
                           'a choice numbered "\u2460" where "A)" should stand'),
    "answer_in_mixed_case": Bad(b"Q\nA) a\nB) b\nAnswer: B\n", 4,
                                '"Answer:" where "ANSWER:" should stand'),
    "answer_with_a_blank": Bad(b"Q\nA) a\nB) b\nANSWER : B\n", 4,
                               '"ANSWER :" where "ANSWER:" should stand'),
    "answer_in_korean": Bad("Q\nA) a\nB) b\n정답: B\n".encode(), 4,
                            '"정답:" where "ANSWER:" should stand'),
    "a_lone_cr_at_the_end": Bad(b"Q\nA) a\nB) b\r", 3,
                                "a control character, 0x0D, where text should be"),
    "choices_out_of_order": Bad(b"Q\nA) a\nC) c\nB) b\nD) d\n", 3, "choice C where B should stand"),
    "a_choice_with_a_small_letter": Bad(b"Q\nA) a\nb) b\nC) c\nD) d\n", 3,
                                        "choice b where B should stand"),
    "a_choice_with_no_text": Bad(b"Q\nA) a\nB)\nC) c\nD) d\n", 3, "choice B has no text"),
    "a_choice_with_no_question": Bad(("\n" + FOUR).encode(), 2,
                                     "a choice with no question before it"),
    "an_answer_with_no_question": Bad(("Q\n" + FOUR + "ANSWER: A\nANSWER: B\n").encode(), 7,
                                      "an ANSWER line with no question before it"),
    "an_answer_past_d": Bad(("Q\n" + FOUR + "ANSWER: E\n").encode(), 6,
                            "the ANSWER must be A, B, C or D"),
    "an_answer_past_b": Bad(b"Q\nA) a\nB) b\nANSWER: C\n", 4, "the ANSWER must be A or B"),
    "questions_without_answers_or_a_blank_line": Bad(("Q\n" + FOUR + "Q2\n" + FOUR).encode(), 6,
                                                     "a blank line or an ANSWER line must end "
                                                     "a question"),
    # 0xFF is a byte of neither; the fault is told where the later of the
    # two readings stopped.
    "neither_utf8_nor_cp949": Bad(("Q\n" + FOUR).encode() + b"\nQ2\xff\n", 7,
                                  "text that is neither UTF-8 nor CP949"),
    "a_cp949_code_with_no_character": Bad(("Q\n" + FOUR).encode() + b"\xc9\x41\n", 6,
                                          "text that is neither UTF-8 nor CP949"),
    # Notepad's "Unicode", which it offers beside UTF-8 and ANSI.
    "utf16_little_endian": Bad(b"\xff\xfe" + ("Q\n" + FOUR).encode("utf-16-le"), 1, UTF16),
    "utf16_big_endian": Bad(b"\xfe\xff" + ("Q\n" + FOUR).encode("utf-16-be"), 1, UTF16),
    "not_utf8_after_its_mark": Bad(b"\xef\xbb\xbfQ\n" + ONE[0].encode("cp949") + b"\n", 2,
                                   "text that is not UTF-8 after a UTF-8 mark"),
    "a_character_that_cp949_cannot_hold": Bad(("Q\nA) a\nB) \u0e01\nC) c\nD) d\n").encode(), 3,
                                              "U+0E01 is a character that CP949 cannot hold"),
    "a_character_beyond_the_first_plane": Bad("Q \U0001F600\n".encode() + FOUR.encode(), 1,
                                              "U+1F600 is a character that CP949 cannot hold"),
    "an_escape": Bad(("Q\n" + FOUR.replace("b", "\033[2J")).encode(), 3,
                     "a control character, 0x1B, where text should be"),
    "a_line_over_the_limit": Bad(("Q\n" + FOUR + "\n" + "x" * (LINE_MAX + 1) + "\n").encode(), 7,
                                 f"a line over {LINE_MAX} bytes"),
    "a_file_over_the_limit": Bad(AT_THE_FILE_LIMIT + b"\n", 0,
                                 f"the file is over {FILE_MAX} bytes"),
    "more_questions_than_the_limit": Bad(aiken(*MANY, TWO).encode(), 6 * QUESTIONS_MAX + 1,
                                         f"more than {QUESTIONS_MAX} questions"),
}
