// Answer files read back from their bytes, for a key of three questions:
// the quiz's own form and what an editor or a mail client makes of it,
// files the quiz left short, and files that are no answer file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "marking/answer_file.h"

namespace {

constexpr std::size_t KEY = 3;
// Four choices each, as the built-in questions have.
const std::uint8_t FOUR_EACH[KEY] = {4, 4, 4};

struct good_case {
	const char *name;
	std::string bytes;
	std::string answers; // as digits, 0 for unanswered
};

struct bad_case {
	const char *name;
	std::string bytes;
	std::size_t line;
	const char *reason;
};

const char NOT_AN_ANSWER[] = "an answer line is a digit 1 to 4, as the quiz writes it";
const char TOO_MANY[] = "more answers than the key has questions";
const char TOO_LONG[] = "more than 32 empty lines, the most an answer file may end in";

// clang-format off
const good_case good[] = {
	{"as_the_quiz_writes_it", "1 \r\n2 \r\n3 \r\n", "123"},
	{"lf_alone", "4 \n3 \n2 \n", "432"},
	{"no_last_line_end", "1 \r\n2 \r\n3 ", "123"},
	{"lf_alone_and_no_last_line_end", "1 \n1 \n1 ", "111"},
	{"mixed_line_ends", "2 \n2 \r\n2 ", "222"},
	{"empty_refused_at_once", "", "000"},
	{"one_answer", "4 \r\n", "400"},
	{"two_answers_no_last_line_end", "3 \r\n1 ", "310"},
	// An editor trims the blank, adds empty lines or Notepad's UTF-8 mark.
	{"digit_alone", "1\n2\n3\n", "123"},
	{"digit_alone_crlf", "1\r\n2 \r\n3\r\n", "123"},
	{"digit_alone_at_the_end", "1 \r\n2", "120"},
	{"empty_line_after_the_last", "1 \r\n2 \r\n3 \r\n\r\n", "123"},
	{"empty_lines_after_the_last", "1 \r\n2 \r\n3 \r\n\r\n\n\r\n", "123"},
	{"empty_lines_after_a_short_one", "4 \r\n\r\n\r\n", "400"},
	{"byte_order_mark", "\xEF\xBB\xBF" "1 \r\n2 \r\n", "120"},
	{"byte_order_mark_digit_alone", "\xEF\xBB\xBF" "3\r\n3\r\n3\r\n\r\n", "333"},
	{"byte_order_mark_alone", "\xEF\xBB\xBF", "000"},
};

const bad_case bad[] = {
	{"digit_out_of_range", "5 \r\n", 1, NOT_AN_ANSWER},
	{"zero", "1 \r\n0 \r\n", 2, NOT_AN_ANSWER},
	{"two_blanks", "1  \r\n", 1, NOT_AN_ANSWER},
	{"two_digits", "12 \r\n", 1, NOT_AN_ANSWER},
	{"empty_line_between", "1 \r\n\r\n2 \r\n", 2, NOT_AN_ANSWER},
	{"empty_line_first", "\n1 \n", 1, NOT_AN_ANSWER},
	{"cr_alone_at_the_end", "1 \r", 1, NOT_AN_ANSWER},
	{"cr_alone_between", "1 \r2 \r\n", 1, NOT_AN_ANSWER},
	{"ctrl_z_after_the_lines", "1 \r\n\x1A", 2, NOT_AN_ANSWER},
	{"nul_byte", std::string("1 \r\n\0 \r\n", 8), 2, NOT_AN_ANSWER},
	{"a_word", "yes\r\n", 1, NOT_AN_ANSWER},
	{"leading_blank", " 1\r\n", 1, NOT_AN_ANSWER},
	{"blank_before_the_digit_alone", "1 \r\n 2\r\n", 2, NOT_AN_ANSWER},
	{"a_letter", "1 \r\na\r\n", 2, NOT_AN_ANSWER},
	{"a_letter_after_the_digit", "1a\r\n", 1, NOT_AN_ANSWER},
	{"cr_alone_after_the_last", "1 \r\n\r", 2, NOT_AN_ANSWER},
	{"byte_order_mark_twice", "\xEF\xBB\xBF\xEF\xBB\xBF" "1 \r\n", 1, NOT_AN_ANSWER},
	{"byte_order_mark_cut_short", "\xEF\xBB" "1 \r\n", 1, NOT_AN_ANSWER},
	{"byte_order_mark_on_the_second_line", "1 \r\n\xEF\xBB\xBF" "2 \r\n", 2, NOT_AN_ANSWER},
	{"empty_line_then_an_answer_too_many", "1 \r\n2 \r\n3 \r\n\r\n4 \r\n", 4, TOO_MANY},
	{"one_answer_too_many", "1 \r\n2 \r\n3 \r\n4 \r\n", 4, TOO_MANY},
};
// clang-format on

class AnswerFileGood : public testing::TestWithParam<good_case> {};
class AnswerFileBad : public testing::TestWithParam<bad_case> {};

TEST_P(AnswerFileGood, Parses)
{
	const good_case &c = GetParam();
	// One slot past the key's, which the parser must leave alone.
	std::uint8_t answers[KEY + 1];
	std::memset(answers, 0xEE, sizeof answers);
	answer_fault fault{};
	ASSERT_TRUE(answer_file_parse((const unsigned char *)c.bytes.data(), c.bytes.size(), KEY,
	    FOUR_EACH, answers, &fault))
	    << "line " << fault.line << ": " << fault.reason;
	std::string got;
	for (std::size_t i = 0; i < KEY; i++)
		got += (char)('0' + answers[i]);
	EXPECT_EQ(got, c.answers);
	EXPECT_EQ(answers[KEY], 0xEE);
}

TEST_P(AnswerFileBad, NamesTheLineAndWhy)
{
	const bad_case &c = GetParam();
	std::uint8_t answers[KEY];
	answer_fault fault{};
	ASSERT_FALSE(answer_file_parse((const unsigned char *)c.bytes.data(), c.bytes.size(), KEY,
	    FOUR_EACH, answers, &fault));
	EXPECT_EQ(fault.line, c.line);
	EXPECT_STREQ(fault.reason, c.reason);
}

// Each line's digit within its own question's choices: two, five, four.
TEST(AnswerFile, EachAnswerWithinItsQuestionsChoices)
{
	const std::uint8_t counts[KEY] = {2, 5, 4};
	struct {
		std::string bytes;
		std::size_t line; // 0 for a good file
		const char *reason;
	} const cases[] = {
	    {"2 \r\n5 \r\n4 \r\n", 0, nullptr},
	    {"1 \r\n1 \r\n1 \r\n", 0, nullptr},
	    {"3 \r\n", 1, "an answer line is a digit 1 to 2, as the quiz writes it"},
	    {"2 \r\n6 \r\n", 2, "an answer line is a digit 1 to 5, as the quiz writes it"},
	    {"2 \r\n5 \r\n5 \r\n", 3, NOT_AN_ANSWER},
	};
	for (const auto &c : cases) {
		std::uint8_t answers[KEY];
		answer_fault fault{};
		bool ok = answer_file_parse((const unsigned char *)c.bytes.data(), c.bytes.size(),
		    KEY, counts, answers, &fault);
		EXPECT_EQ(ok, c.line == 0) << c.bytes;
		if (c.line != 0) {
			EXPECT_EQ(fault.line, c.line) << c.bytes;
			EXPECT_STREQ(fault.reason, c.reason) << c.bytes;
		} else {
			EXPECT_EQ(answers[0], (std::uint8_t)(c.bytes[0] - '0'));
		}
	}
}

// Any file longer than the room for a key's answers is no answer file of
// it, and its fault lies within the room, at its line: the longest good
// one, marked, each line CR LF, the most empty lines after, fits; past it,
// a fourth answer, the 33rd empty line wherever it stands.
TEST(AnswerFile, LongestGoodFileFitsItsRoom)
{
	std::string full = "\xEF\xBB\xBF";
	for (std::size_t i = 0; i < KEY; i++)
		full += "4 \r\n";
	std::string empty;
	for (std::size_t i = 0; i < ANSWER_FILE_EMPTY_LINES; i++)
		empty += "\r\n";
	std::uint8_t answers[KEY];
	answer_fault fault{};
	EXPECT_LT((full + empty).size(), answer_file_room(KEY));
	EXPECT_TRUE(answer_file_parse((const unsigned char *)(full + empty).data(),
	    (full + empty).size(), KEY, FOUR_EACH, answers, &fault));
	std::string many(answer_file_room(KEY), '\n');
	// Cut at the room by the reader.
	struct {
		std::string bytes;
		std::size_t line;
		const char *reason;
	} const longer_ones[] = {
	    {"1 \r\n1 \r\n1 \r\n1" + std::string(answer_file_room(KEY), ' '), KEY + 1, TOO_MANY},
	    {full + empty + "\r\n" + many, KEY + ANSWER_FILE_EMPTY_LINES + 1, TOO_LONG},
	    {full + empty + "\n" + many, KEY + ANSWER_FILE_EMPTY_LINES + 1, TOO_LONG},
	    {many + many, ANSWER_FILE_EMPTY_LINES + 1, TOO_LONG},
	    {empty + empty + "1 \r\n", ANSWER_FILE_EMPTY_LINES + 1, TOO_LONG},
	    {many + "1 \r\n" + many, ANSWER_FILE_EMPTY_LINES + 1, TOO_LONG},
	    {empty + "1 \r\n" + many, 1, NOT_AN_ANSWER},
	};
	for (const auto &l : longer_ones) {
		std::size_t len = answer_file_room(KEY);
		if (len > l.bytes.size())
			len = l.bytes.size();
		EXPECT_FALSE(answer_file_parse((const unsigned char *)l.bytes.data(), len, KEY,
		    FOUR_EACH, answers, &fault));
		EXPECT_EQ(fault.line, l.line);
		EXPECT_STREQ(fault.reason, l.reason);
	}
}

std::string name_of(const testing::TestParamInfo<good_case> &info)
{
	return info.param.name;
}

std::string bad_name(const testing::TestParamInfo<bad_case> &info)
{
	return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(AnswerFile, AnswerFileGood, testing::ValuesIn(good), name_of);
INSTANTIATE_TEST_SUITE_P(AnswerFile, AnswerFileBad, testing::ValuesIn(bad), bad_name);

} // namespace
