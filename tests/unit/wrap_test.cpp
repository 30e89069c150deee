// A question or choice line broken for a screen narrower than it, row by
// row: at the last blank before the right edge, the rest under the text
// after the line's marks. The texts are this test's own, written here in
// UTF-8 and broken as the CP949 bytes the program holds.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "console/wrap.h"

namespace {

std::string cp949(const std::string &utf8)
{
	iconv_t cd = iconv_open("CP949", "UTF-8");
	std::string out(utf8.size() * 2, '\0');
	char *in = const_cast<char *>(utf8.data()), *o = &out[0];
	std::size_t il = utf8.size(), ol = out.size();
	EXPECT_NE(iconv(cd, &in, &il, &o, &ol), (std::size_t)-1) << utf8;
	iconv_close(cd);
	out.resize(out.size() - ol);
	return out;
}

// The rows as a screen shows them: each indent as blanks, then its text.
std::vector<std::string> rows_of(const char *text, std::size_t width)
{
	wrap_row rows[WRAP_ROWS];
	std::size_t n = wrap_text(text, width, rows);
	std::vector<std::string> shown;
	for (std::size_t i = 0; i < n; i++)
		shown.push_back(std::string(rows[i].indent, ' ') +
		    std::string(text + rows[i].start, rows[i].len));
	return shown;
}

struct wrap_case {
	const char *name;
	const char *text; // UTF-8
	std::size_t width;
	std::vector<std::string> rows; // UTF-8
};

void PrintTo(const wrap_case &c, std::ostream *os)
{
	*os << c.name;
}

// Lines such as a question sheet has.
const char Q1[] = ":> 1. 다음 중, 반복문이 아닌 문법은 무엇인가.";
const char Q2[] =
    ":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가.";
const char Q3[] =
    ":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가.";
const char C1[] = ":> - 1. while문 / 2. switch문 / 3. do ~ while문 / 4. for문";
const char C3[] = ":> - 1. strlen / 2. strcpy / 3. strncpy / 4. strcat";

class Wrap : public testing::TestWithParam<wrap_case> {};

TEST_P(Wrap, Rows)
{
	const wrap_case &c = GetParam();
	std::vector<std::string> want;
	for (const std::string &row : c.rows)
		want.push_back(cp949(row));
	EXPECT_EQ(rows_of(cp949(c.text).c_str(), c.width), want);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Wrap, Wrap, testing::Values(
	wrap_case{"question_fits_at_80", Q1, 80,
	    {":> 1. 다음 중, 반복문이 아닌 문법은 무엇인가."}},
	wrap_case{"last_word_moves_at_80", Q2, 80,
	    {":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은",
	     "      무엇인가."}},
	// 81 columns: as wide as question 2, which stays whole; a Windows
	// console of 81 is given 80, where it breaks as above.
	wrap_case{"exactly_as_wide_stays_whole", Q2, 81,
	    {":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은 무엇인가."}},
	wrap_case{"first_row_fills_the_width", Q2, 71,
	    {":> 2. 배열의 이름을 a로 선언 한 경우에 다음 중, 다른 것을 출력하는 것은",
	     "      무엇인가."}},
	wrap_case{"two_rows_at_60", Q3, 60,
	    {":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는",
	     "      String.h 의 함수는 무엇인가."}},
	wrap_case{"three_rows_at_40", Q3, 40,
	    {":> 3. 다음 중, 할당 된 배열의 길이만큼",
	     "      문자열을 복사해주는 String.h 의",
	     "      함수는 무엇인가."}},
	wrap_case{"continuation_fills_the_width", Q2, 43,
	    {":> 2. 배열의 이름을 a로 선언 한 경우에 다음",
	     "      중, 다른 것을 출력하는 것은 무엇인가."}},
	// The choices' marks, ":> - 1. ", are eight columns.
	wrap_case{"choices_under_the_first_choice", C1, 40,
	    {":> - 1. while문 / 2. switch문 / 3. do ~",
	     "        while문 / 4. for문"}},
	// The marks end at the number, whatever the choice after it begins
	// with.
	wrap_case{"choices_that_begin_with_any_character", ":> - 1. & / 2. * / 3. -> / 4. . / 5. ~", 20,
	    {":> - 1. & / 2. * /", "        3. -> / 4. .", "        / 5. ~"}},
	wrap_case{"a_number_of_two_digits", ":> 12. 다음 중, 반복문이 아닌 문법은 무엇인가.", 30,
	    {":> 12. 다음 중, 반복문이 아닌", "       문법은 무엇인가."}},
	// No number, no indent: the banner's texts alone.
	wrap_case{"a_line_without_marks", "//scanf_s(\"%d\", ex[0]); // Not used VC2010", 20,
	    {"//scanf_s(\"%d\",", "ex[0]); // Not used", "VC2010"}},
	wrap_case{"wide_screen", Q3, 120,
	    {":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가."}},
	wrap_case{"no_known_width", Q3, 0,
	    {":> 3. 다음 중, 할당 된 배열의 길이만큼 문자열을 복사해주는 String.h 의 함수는 무엇인가."}},
	// Past half the width the indent goes: eight of fourteen columns.
	wrap_case{"indent_dropped_past_half", C3, 14,
	    {":> - 1. strlen", "/ 2. strcpy /", "3. strncpy /", "4. strcat"}},
	// A word wider than the room beside the indent takes a row of its
	// own, and the rest is broken again.
	wrap_case{"word_wider_than_the_room", Q3, 14,
	    {":> 3. 다음 중,", "      할당 된", "      배열의", "      길이만큼",
	     "      문자열을", "      복사해주는", "      String.h", "      의",
	     "      함수는", "      무엇인가."}},
	wrap_case{"no_blank_to_break_at", "https://en.cppreference.com/w/c/io/fscanf", 20,
	    {"https://en.cppreference.com/w/c/io/fscanf"}},
	// A line of code under a question's text, indented by blanks of its
	// own: the rest under its text, never broken among those blanks.
	wrap_case{"code_under_its_indent", "          printf(\"%d\\n\", a / b);", 30,
	    {"          printf(\"%d\\n\", a /", "          b);"}},
	wrap_case{"code_whose_first_word_is_too_wide", "          printf(\"%d\\n\",a);", 20,
	    {"          printf(\"%d\\n\",a);"}}),
	[](const testing::TestParamInfo<wrap_case> &info) { return std::string(info.param.name); });
// clang-format on

} // namespace
