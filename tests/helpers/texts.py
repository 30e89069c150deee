"""The tests' own copy of what the quiz shows and the values it keeps,
written out independently of the program's sources."""


BOX_H, BOX_V = "─", "│"


BANNER_TEXTS = [
    "Programming Exam / C Laguege",
    "Written by the exam project",
    "Revised by the exam project, 2026-12-16",
    "",
    '//scanf_s("%d", ex[0]); // Not used VC2010',
    "https://en.cppreference.com/w/c/io/fscanf",
    "",
]


def box(inner):
    """The banner in a box with inner columns between its edges."""
    return (["┌" + BOX_H * (inner // 2) + "┐"]
            + [BOX_V + text.ljust(inner) + BOX_V for text in BANNER_TEXTS]
            + ["└" + BOX_H * (inner // 2) + "┘"])


BANNER = box(74)
# The banner's texts without the box, each on a row of its own, whole.
TEXTS_ALONE = ["Programming Exam / C Laguege",
               "Written by the exam project",
               "Revised by the exam project, 2026-12-16",
               "",
               '//scanf_s("%d", ex[0]); // Not used VC2010',
               "https://en.cppreference.com/w/c/io/fscanf",
               ""]
# The banner on a terminal narrower than it: a box as wide as the terminal
# allows in whole box characters, or, narrower than the widest text and its
# edges, the texts alone, broken at a blank as a question is.
NARROW_BANNER = {
    77: box(72),
    71: box(66),
    60: box(56),
    50: box(46),
    46: box(42),
    45: TEXTS_ALONE,
    43: TEXTS_ALONE,
    40: ["Programming Exam / C Laguege",
         "Written by the exam project",
         "Revised by the exam project, 2026-12-16",
         "",
         '//scanf_s("%d", ex[0]); // Not used',
         "VC2010",
         "https://en.cppreference.com/w/c/io/fscanf",
         ""],
    14: ["Programming",
         "Exam / C",
         "Laguege",
         "Written by the",
         "exam project",
         "Revised by the",
         "exam project,",
         "2026-12-16",
         "",
         '//scanf_s("%d",',
         "ex[0]); // Not",
         "used VC2010",
         "https://en.cppreference.com/w/c/io/fscanf",
         ""],
}
START_PROMPT = "Are You Ready?(Y/N) : "
CLOSING_WORD = "종료!"
# The banner's columns and the narrowest box (quiz/texts.h), and the exit
# statuses besides 0: an answer refused, answers not written, a terminal
# that cannot be shown the texts.
BANNER_COLUMNS, NARROWEST_BOX = 78, 46
EXIT_REFUSED, EXIT_LOST = 1, 2
# A terminal that cannot be shown the texts: a converter missing.
EXIT_UNSHOWN = 69
# A command line the program does not take; a question file it cannot ask
# or cannot read.
EXIT_USAGE, EXIT_BAD_FILE, EXIT_NO_FILE = 64, 65, 66
# Marking: answer files that were none, named and left out, the rest marked.
EXIT_LEFT_OUT = 3
# --answers: a folder where the examinee's answer file cannot be made.
EXIT_NO_FOLDER = 73
# --answers and --student-number: the number's prompt and its fault, and
# what the examinee is told where the folder takes no file.
STUDENT_NUMBER_PROMPT = "학번 : "
STUDENT_NUMBER_WRONG = "학번은 숫자 4~12자리입니다. 다시 입력하십시오."
ANSWERS_UNSAVED = "답안을 저장할 수 없습니다. 감독자에게 알리십시오."
# The help, which a fault on the command line shows on standard error.
USAGE = ("usage: exam [-q file] [--answers=dir [--student-number]]\n"
         "       exam [--csv] --mark key file ...\n"
         "       exam --copy key > copy\n"
         "       exam --help | --version\n"
         "  -q file, --questions=file  ask the questions of file, written in the\n"
         "                             Aiken format, instead of the built-in ones\n"
         "  --answers=dir              save the answers in dir, in a new file named\n"
         "                             for the examinee's login name\n"
         "  --student-number           name that file for a student number, asked\n"
         "                             after the start prompt\n"
         "  --mark=key file ...        mark the answer files against key, a question\n"
         "                             file with an ANSWER line for every question\n"
         "  --csv                      write the marks as CSV, for a spreadsheet\n"
         "  --copy=key                 write the examinees' copy of key to standard\n"
         "                             output: each ANSWER line emptied, its line end\n"
         "                             kept, so that the line numbers match\n"
         "  --help                     show this help\n"
         "  --version                  show the name and the version\n")
# The same in Korean, from the program's catalogue, where the user's
# language is Korean.
USAGE_KO = ("사용법: exam [-q 문제파일] [--answers=디렉터리 [--student-number]]\n"
            "       exam [--csv] --mark 정답파일 답안파일 ...\n"
            "       exam --copy 정답파일 > 사본\n"
            "       exam --help | --version\n"
            "  -q 문제파일, --questions=문제파일\n"
            "                             내장 문제 대신, Aiken 형식으로 쓴 문제 파일의\n"
            "                             문제를 냅니다\n"
            "  --answers=디렉터리         답안을 디렉터리 안에 새 파일로 저장합니다.\n"
            "                             파일 이름은 응시자의 로그인 이름입니다\n"
            "  --student-number           시작 질문 뒤에 학번을 묻고, 그 학번을 파일\n"
            "                             이름으로 씁니다\n"
            "  --mark=정답파일 답안파일 ...\n"
            "                             답안 파일을 정답 파일에 맞추어 채점합니다.\n"
            "                             정답 파일은 모든 문제에 ANSWER 줄이 있는\n"
            "                             문제 파일입니다\n"
            "  --csv                      채점 결과를 스프레드시트용 CSV로 씁니다\n"
            "  --copy=정답파일            정답 파일에서 ANSWER 줄을 비운 응시자용 사본을\n"
            "                             만들어 표준 출력에 씁니다. 줄 끝은 남기므로\n"
            "                             줄 번호가 정답 파일과 맞습니다\n"
            "  --help                     이 도움말을 보여 줍니다\n"
            "  --version                  이름과 버전을 보여 줍니다\n")
# The pause after the closing word of a declined start, in seconds; the
# program's own in quiz/texts.cpp, pinned in tests/unit/texts_test.cpp, stated
# by the manual page and the guide from the build and by the README, which
# test_documents.py checks.
DECLINE_PAUSE = 1.5


QUESTIONS = [
    (":> 1. 다음 중, 반복문이 아닌 문법은 무엇인가.",
     ":> - 1. while문 / 2. switch문 / 3. do ~ while문 / 4. for문"),
    (":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가.",
     ":> - 1. a / 2. *a / 3. &a / 4. &a[0]"),
    (":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가.",
     ":> - 1. strlen / 2. strcpy / 3. strncpy / 4. strcat"),
]
# How many questions a complete run answers; every complete run's input,
# its Exam.txt and every loop over the questions follow it.
COUNT = len(QUESTIONS)


# The count as the documents and package descriptions word it, in English
# and before a Korean counter (세 문항).
COUNT_WORD, COUNT_KOREAN = {2: ("two", "두"), 3: ("three", "세"), 4: ("four", "네"),
                            5: ("five", "다섯"), 6: ("six", "여섯"), 7: ("seven", "일곱"),
                            8: ("eight", "여덟"), 9: ("nine", "아홉"), 10: ("ten", "열")}[COUNT]


def answers(first=1):
    """An answer for each question: first, then on from it, 4 followed by 1."""
    return tuple((first - 1 + n) % 4 + 1 for n in range(COUNT))


def typed(*given, end=b"\n"):
    """The answers given, each typed on a line of its own."""
    return b"".join(b"%d%s" % (a, end) for a in given)


def answer_lines(*given):
    """Exam.txt for the answers given: a line each, the digit, a blank, CR LF."""
    return b"".join(b"%d \r\n" % a for a in given)


# A complete run: its reply and answers, and the Exam.txt they leave.
ANSWERS = answers()
COMPLETE = b"y\n" + typed(*ANSWERS)
COMPLETED = answer_lines(*ANSWERS)


def marks(text):
    """The columns of a line's marks (":> 2. ", ":> - 1. "): its first
    words, none with a letter or a wide character, to the number with a
    full stop that ends them; 0 for a line without."""
    at = 0
    for word in text.split(" ")[:-1]:
        at += len(word) + 1
        if not word.isascii() or any(c.isalpha() for c in word):
            return 0
        if word[:-1].isdigit() and word.endswith("."):
            return at
    return 0


def rows(text, columns):
    """The rows of a question or choice line on a terminal that many columns
    wide (None: of no known width): what fits stays whole; otherwise it is
    broken at blanks, each row as full as it goes, the rest under the text
    after the marks, or at the left edge where that indent would take more
    than half the row. A word too wide for the room stands alone on a row.
    Columns are CP949's, a Hangul syllable two."""
    def width(s):
        return len(s.encode("cp949"))
    if not columns or width(text) <= columns:
        return [text]
    # A line indented by blanks of its own goes on under its text.
    own = len(text) - len(text.lstrip(" "))
    hang = own or marks(text)
    indent = hang if hang * 2 <= columns else 0
    words = text[own:].split(" ")
    out, row, lead = [], words[0], own
    for word in words[1:]:
        if lead + width(row) + 1 + width(word) <= columns:
            row += " " + word
        else:
            out.append(" " * lead + row)
            row, lead = word, indent
    return out + [" " * lead + row]


ANSWER_PROMPT = ":> - - 답 : "
OUT_OF_RANGE = "범위를 벗어 난 숫자입니다."
# Where the program's own console window would close at an end with a
# message (Windows), once the answers are written; pinned as bytes in
# tests/unit/texts_test.cpp, quoted by the guide from the build and by the
# README, which test_documents.py checks.
CLOSE_PROMPT = "창을 닫으려면 Enter 키를 누르십시오."
