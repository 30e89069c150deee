// Every text the quiz shows, readable here in UTF-8. The build compiles a
// copy of this file in which each character outside ASCII is written as
// its CP949 bytes, so the program holds CP949 whatever the compiler.
#include "quiz/texts.h"

#include "console/catalogue.h"

static_assert(sizeof "답" == 3, "compile the CP949 copy of this file that the build writes");

namespace {

constexpr char BOX_H[] = "─", BOX_V[] = "│";

constexpr void append(char *&p, const char *s)
{
	while (*s != '\0')
		*p++ = *s++;
}

constexpr banner_line rule(const char (&left)[3], const char (&right)[3]) noexcept
{
	banner_line l{};
	char *p = l.text;
	append(p, left);
	for (std::size_t i = 0; i < BANNER_INNER / 2; i++)
		append(p, BOX_H);
	append(p, right);
	return l;
}

template <std::size_t N>
constexpr banner_line boxed(const char (&inner)[N]) noexcept
{
	static_assert(N - 1 <= BANNER_NARROWEST - 4, "banner text too wide");
	banner_line l{};
	char *p = l.text;
	append(p, BOX_V);
	append(p, inner);
	for (std::size_t i = N - 1; i < BANNER_INNER; i++)
		*p++ = ' ';
	append(p, BOX_V);
	return l;
}

} // namespace

// clang-format off
const banner_line banner[BANNER_LINES] = {
	rule("┌", "┐"),
	boxed("Programming Exam / C Laguege"),
	boxed("Written by the exam project"),
	boxed("Revised by the exam project, 2026-12-16"),
	boxed(""),
	boxed("//scanf_s(\"%d\", ex[0]); // Not used VC2010"),
	boxed("https://en.cppreference.com/w/c/io/fscanf"),
	boxed(""),
	rule("└", "┘"),
};
// clang-format on

const char start_prompt[] = "Are You Ready?(Y/N) : ";
// In Hangul mode the Y key types ㅛ: a reply may begin with it as a
// Korean console sends it, or as a UTF-8 terminal does.
const char hangul_y[] = "ㅛ";
const char hangul_y_utf8[] = "\xE3\x85\x9B";
const char closing_word[] = "종료!";
const unsigned decline_pause_ms = 1500;

// The one place a question lives: the sheet's length, the questions
// written here, must be QUESTIONS, or the build stops.
// clang-format off
const question sheet[] = {
	{":> 1. 다음 중, 반복문이 아닌 문법은 무엇인가.",
	    ":> - 1. while문 / 2. switch문 / 3. do ~ while문 / 4. for문"},
	{":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가.",
	    ":> - 1. a / 2. *a / 3. &a / 4. &a[0]"},
	{":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가.",
	    ":> - 1. strlen / 2. strcpy / 3. strncpy / 4. strcat"},
};
// clang-format on
static_assert(sizeof sheet / sizeof sheet[0] == QUESTIONS,
    "the sheet holds QUESTIONS (quiz/quiz.h) questions");

const char question_mark[4] = ":> ";
const char choices_mark[6] = ":> - ";
const char number_end[3] = ". ";
const char choice_separator[4] = " / ";

const char answer_prompt[] = ":> - - 답 : ";
const char out_of_range[] = "범위를 벗어 난 숫자입니다.";
const char answer_file[] = "Exam.txt";
const char program_name[] = "exam";
const char close_prompt[] = "창을 닫으려면 Enter 키를 누르십시오.";

// clang-format off
const char usage[] = N_(
    "usage: exam [-q file]\n"
    "       exam [--csv] --mark key file ...\n"
    "       exam --copy key > copy\n"
    "       exam --help | --version\n"
    "  -q file, --questions=file  ask the questions of file, written in the\n"
    "                             Aiken format, instead of the built-in ones\n"
    "  --mark=key file ...        mark the answer files against key, a question\n"
    "                             file with an ANSWER line for every question\n"
    "  --csv                      write the marks as CSV, for a spreadsheet\n"
    "  --copy=key                 write the examinees' copy of key, its ANSWER\n"
    "                             lines left out, to standard output\n"
    "  --help                     show this help\n"
    "  --version                  show the name and the version\n");
// clang-format on
const char usage_unknown[] = N_("unknown option");
const char usage_no_operand[] = N_("the option needs a file");
const char usage_not_with_copy[] = N_("an option that --copy does not take");
const char usage_extra[] = N_("an argument that the program does not take");
// O and X as a Korean answer sheet marks them, each one column wide.
const char mark_head_file[] = N_("file");
const char mark_head_right[] = N_("right");
const char mark_head_of[] = N_("of");
const char mark_right_wrong_none[4] = "OX-";
// Under the rows, "12 files"; after them, "exam: 4 of 12 answer files:
// left out, named above", its plural by the second count.
const plural_text mark_files_count = NP_("%s file", "%s files");
const plural_text mark_left_out_of = NP_("%s of %s answer file", "%s of %s answer files");
const char mark_left_out[] = N_("left out, named above");
const char *const not_an_answer[6] = {
    nullptr,
    nullptr,
    N_("an answer line is a digit 1 to 2, as the quiz writes it"),
    N_("an answer line is a digit 1 to 3, as the quiz writes it"),
    N_("an answer line is a digit 1 to 4, as the quiz writes it"),
    N_("an answer line is a digit 1 to 5, as the quiz writes it"),
};
const char too_many_answers[] = N_("more answers than the key has questions");
const char answers_too_long[] = N_("more empty lines at the end than an answer file may have");
const char no_answer_line[] = N_("a question without an ANSWER line, which marking needs");
const char answers_in_the_quiz[] = N_("an ANSWER line, which every examinee could read: ask the "
                                      "copy that \"exam --copy key > copy\" writes");
const char standard_output[] = N_("standard output");
const char usage_no_answer_files[] = N_("no answer file to mark");
const char usage_not_with_mark[] = N_("the quiz's option, which marking does not take");
const char usage_csv_alone[] = N_("an option of --mark, which is not given");
const char version[] = "exam " EXAM_VERSION;
