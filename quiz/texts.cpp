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
	boxed("Revised by the exam project, " EXAM_RELEASE_DATE),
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
const unsigned decline_pause_ms = EXAM_DECLINE_PAUSE_MS;

// The one place a question lives: the sheet's length, the questions
// written here, must be QUESTIONS, the build's count, or the build stops.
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
    "the sheet holds QUESTIONS (EXAM_QUESTIONS, cmake/values.cmake) questions");

const char question_prefix[4] = ":> ";
const char choices_prefix[6] = ":> - ";
const char number_end[3] = ". ";
const char choice_separator[4] = " / ";

const char answer_prompt[] = ":> - - 답 : ";
const char out_of_range[] = "범위를 벗어 난 숫자입니다.";
const char answer_file[] = "Exam.txt";
const char answers_suffix[] = ".txt";
const char student_number_prompt[] = "학번 : ";
const char student_number_wrong[] = "학번은 숫자 4~12자리입니다. 다시 입력하십시오.";
const char answers_unsaved[] = "답안을 저장할 수 없습니다. 감독자에게 알리십시오.";
const char answers_path_too_long[] = N_("a folder's name too long for an answer file in it");
const char answers_no_login[] = N_("no login name that names a file, for --answers");
// A question file given to the quiz with the key's ANSWER lines in it.
const char answers_in_the_quiz[] = N_("an ANSWER line, which every examinee could read: ask the "
                                      "copy that \"exam --copy key > copy\" writes");
