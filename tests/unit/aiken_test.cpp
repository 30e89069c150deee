// The reader of question files on bytes: what it fills in for good files,
// the line and the reason of each fault, and inputs cut anywhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "question_file/aiken.h"

namespace {

aiken_sheet sheet;

struct good_case {
	const char *name;
	std::string bytes;
	// Each question: its line, its answer, its text and choices in CP949.
	struct question {
		std::size_t line;
		int answer;
		std::string text;
		std::vector<std::string> choices;
	};
	std::vector<question> expect;
};

// 가 나 다 라 in UTF-8 and in CP949.
const std::string GA = "\xea\xb0\x80", NA = "\xeb\x82\x98", DA = "\xeb\x8b\xa4",
                  RA = "\xeb\x9d\xbc";
const std::string GA949 = "\xb0\xa1", NA949 = "\xb3\xaa", DA949 = "\xb4\xd9", RA949 = "\xb6\xf3";
const std::vector<std::string> ABCD = {"a", "b", "c", "d"};
const std::vector<std::string> HANGUL949 = {GA949, NA949, DA949, RA949};

const good_case good[] = {
    {"answers_and_lines",
        "Q1\nA) a\nB) b\nC) c\nD) d\nANSWER: A\n\nQ2\nA) a\nB) b\nC) c\nD) d\nANSWER: D\n"
        "Q3\nA) a\nB) b\nC) c\nD) d\n",
        {{1, 1, "Q1", ABCD}, {8, 4, "Q2", ABCD}, {14, 0, "Q3", ABCD}}},
    {"utf8_to_cp949", GA + "?\nA) " + GA + "\nB) " + NA + "\nC) " + DA + "\nD) " + RA + "\n",
        {{1, 0, GA949 + "?", HANGUL949}}},
    {"cp949_as_it_is",
        GA949 + "?\r\nA. " + GA949 + "\r\nB. " + NA949 + "\r\nC. " + DA949 + "\r\nD. " + RA949 +
            "\r\nANSWER: C\r\n",
        {{1, 3, GA949 + "?", HANGUL949}}},
    // A CP949 trail byte may be an ASCII letter: 0x81 0x41 is a Hangul
    // syllable of CP949's extension, not a choice's letter.
    {"cp949_trail_bytes_that_are_letters", "\x81\x41\nA) \x81\x41\nB) b\nC) c\nD) d\n",
        {{1, 0, "\x81\x41", {"\x81\x41", "b", "c", "d"}}}},
    {"bom_and_blanks", "\xef\xbb\xbf \t Q \t\nA)\ta\nB) b\nC) c\nD) d \n\n\n", {{1, 0, "Q", ABCD}}},
    {"inner_blanks_kept", "Q  with  blanks\nA)  a  a\nB) b\nC) c\nD) d\n",
        {{1, 0, "Q  with  blanks", {"a  a", "b", "c", "d"}}}},
    // Every line up to the first choice is the question's, the further
    // ones with their leading blanks and tabs; trailing blanks go.
    {"a_question_over_three_lines",
        "What does it print?\n    int a = 7;\n\tprintf(\"%d\", a / 2);  \nA) 3\nB) 3.5\n",
        {{1, 0, "What does it print?\n    int a = 7;\n\tprintf(\"%d\", a / 2);", {"3", "3.5"}}}},
    {"two_choices", "Q\nA) yes\nB) no\nANSWER: B\n", {{1, 2, "Q", {"yes", "no"}}}},
    {"five_choices", "Q\nA) a\nB) b\nC) c\nD) d\nE) e\nANSWER: E\nQ2\nA) a\nB) b\nC) c\n",
        {{1, 5, "Q", {"a", "b", "c", "d", "e"}}, {8, 0, "Q2", {"a", "b", "c"}}}},
    // The quiz numbers its questions itself.
    {"numbered_in_the_file", "1. Q\nA) a\nB) b\n\n12) Q2\nA) a\nB) b\n\n3.14 Q3\nA) a\nB) b\n",
        {{1, 0, "Q", {"a", "b"}}, {5, 0, "Q2", {"a", "b"}}, {9, 0, "3.14 Q3", {"a", "b"}}}},
    {"a_tab_within_a_text", "Q\tR\nA) a\tb\nB) b\n", {{1, 0, "Q\tR", {"a\tb", "b"}}}},
};

const good_case *const good_end = good + sizeof good / sizeof good[0];

class Good : public testing::TestWithParam<good_case> {};

TEST_P(Good, FillsTheSheet)
{
	const good_case &c = GetParam();
	aiken_error err;
	bool ok = aiken_parse((const unsigned char *)c.bytes.data(), c.bytes.size(), &sheet, &err);
	ASSERT_TRUE(ok) << err.line << ": " << err.reason;
	ASSERT_EQ(sheet.count, c.expect.size());
	for (std::size_t i = 0; i < c.expect.size(); i++) {
		const aiken_question &q = sheet.questions[i];
		EXPECT_EQ(q.line, c.expect[i].line) << i;
		EXPECT_EQ(q.answer, c.expect[i].answer) << i;
		EXPECT_EQ(q.text, c.expect[i].text) << i;
		ASSERT_EQ((std::size_t)q.choice_count, c.expect[i].choices.size()) << i;
		for (std::size_t k = 0; k < c.expect[i].choices.size(); k++)
			EXPECT_EQ(q.choices[k], c.expect[i].choices[k]) << i << " " << k;
	}
}

INSTANTIATE_TEST_SUITE_P(Aiken, Good, testing::ValuesIn(good, good_end),
    [](const testing::TestParamInfo<good_case> &i) { return std::string(i.param.name); });

struct bad_case {
	const char *name;
	std::string bytes;
	std::size_t line;
	const char *reason;
};

const std::string FOUR = "A) a\nB) b\nC) c\nD) d\n";
const char UTF16[] = "UTF-16 text, as Notepad's \"Unicode\" saves it: save it as UTF-8 or ANSI";

const bad_case bad[] = {
    {"blank_line_between_question_and_choices", "Q\n\nA) a\nB) b\nC) c\nD) d\n", 2,
        "a question needs two to five choices, A to E; this one has 0"},
    {"a_lone_question", "Q", 1, "a question needs two to five choices, A to E; this one has 0"},
    {"one_choice", "Q\nA) a\n\n", 3,
        "a question needs two to five choices, A to E; this one has 1"},
    {"a_sixth_choice", "Q\nA) a\nB) b\nC) c\nD) d\nE) e\nF) f\n", 7,
        "a question has five choices at most, A to E; this one has a sixth, F"},
    {"an_answer_past_the_choices", "Q\nA) a\nB) b\nC) c\nANSWER: D\n", 5,
        "the ANSWER must be A, B or C"},
    {"an_answer_past_two_choices", "Q\nA) a\nB) b\nANSWER: C\n", 4, "the ANSWER must be A or B"},
    {"a_lone_cr_at_the_end", "Q\nA) a\nB) b\r", 3,
        "a control character, 0x0D, where text should be"},
    {"a_nul_byte", std::string("Q\0R\n", 4) + FOUR, 1,
        "a control character, 0x00, where text should be"},
    {"a_lone_cr_within_a_line", "Q\rR\n" + FOUR, 1,
        "a control character, 0x0D, where text should be"},
    {"a_delete", "Q\x7f\n" + FOUR, 1, "a control character, 0x7F, where text should be"},
    {"answer_in_small_letters", "Q\n" + FOUR + "ANSWER: b\n", 6, "the ANSWER must be A, B, C or D"},
    {"answer_past_e", "Q\n" + FOUR + "E) e\nANSWER: F\n", 7, "the ANSWER must be A, B, C, D or E"},
    {"answer_with_more_after_it", "Q\n" + FOUR + "ANSWER: B C\n", 6,
        "the ANSWER must be A, B, C or D"},
    {"answer_with_no_letter", "Q\n" + FOUR + "ANSWER:\n", 6, "the ANSWER must be A, B, C or D"},
    {"a_choice_after_the_answer", "Q\n" + FOUR + "ANSWER: A\nE) e\n", 7,
        "a choice with no question before it"},
    // Each written as it stands in the line.
    {"a_choice_letter_with_no_blank", "Q\nA)a\nB) b\nC) c\nD) d\n", 2,
        "no blank after \"A)\", which a choice needs"},
    {"the_second_with_no_blank", "Q\nA) a\nB.b\n", 3,
        "no blank after \"B.\", which a choice needs"},
    {"a_full_width_letter", "Q\n\xa3\xc1) a\n", 2,
        "a full-width \"\xa3\xc1)\" where \"A)\" should stand"},
    {"a_full_width_parenthesis", "Q\nA) a\nB" + std::string("\xef\xbc\x89") + " b\n", 3,
        "a full-width \"B\xa3\xa9\" where \"B)\" should stand"},
    {"a_blank_before_the_parenthesis", "Q\nA )\tint\nB ) b\n", 2,
        "\"A )\" where \"A)\" should stand"},
    {"blanks_before_a_full_width_stop", "Q\nA) a\nC \t" + std::string("\xef\xbc\x8e") + " b\n", 3,
        "\"C \t\xa3\xae\" where \"B)\" should stand"},
    {"numbered_choices", "Q\n1) a\n2) b\n", 2,
        "a choice numbered \"1)\" where \"A)\" should stand"},
    {"circled_numbers", "Q\nA) a\n" + std::string("\xe2\x91\xa1") + " b\n", 3,
        "a choice numbered \"\xa8\xe8\" where \"B)\" should stand"},
    {"numbered_after_a_choice", "Q\nA) a\n2. b\n", 3,
        "a choice numbered \"2.\" where \"B)\" should stand"},
    {"answer_in_mixed_case", "Q\nA) a\nB) b\nAnswer: B\n", 4,
        "\"Answer:\" where \"ANSWER:\" should stand"},
    {"answer_with_a_blank_before_its_colon", "Q\nA) a\nB) b\nANSWER : B\n", 4,
        "\"ANSWER :\" where \"ANSWER:\" should stand"},
    {"answer_in_korean", "Q\nA) a\nB) b\n" + std::string("\xec\xa0\x95\xeb\x8b\xb5") + ": B\n", 4,
        "\"\xc1\xa4\xb4\xe4:\" where \"ANSWER:\" should stand"},
    {"a_question_over_its_limit",
        "Q\n" + std::string(AIKEN_LINE_MAX, 'x') + "\n" + std::string(AIKEN_LINE_MAX, 'x') + "\n" +
            std::string(AIKEN_LINE_MAX, 'x') + "\n" + std::string(AIKEN_LINE_MAX, 'x') + "\n",
        5, "a question over 4096 bytes"},
    // UTF-8 cut short, overlong, a surrogate: neither UTF-8 nor CP949.
    {"utf8_cut_at_the_end", "Q\n" + FOUR + "\xf0\x9f\x98", 6,
        "text that is neither UTF-8 nor CP949"},
    {"utf8_overlong", "Q\xe0\x80\xaf\n" + FOUR, 1, "text that is neither UTF-8 nor CP949"},
    {"utf8_surrogate", "Q\xed\xa0\x80\n" + FOUR, 1, "text that is neither UTF-8 nor CP949"},
    {"cp949_lead_at_the_end", "Q\n" + FOUR + "\xb0", 6, "text that is neither UTF-8 nor CP949"},
    // The later of the two readings' faults is told: UTF-8 stops on line 3
    // (a CP949 pair), CP949 on line 1 (a UTF-8 sequence of three bytes).
    {"later_fault_of_the_two", GA + "\n\n" + GA949 + "\n", 3,
        "text that is neither UTF-8 nor CP949"},
    // A character CP949 lacks, and a control character on its line: the
    // first of the two is told.
    {"a_character_cp949_lacks", "Q\n" + FOUR + "ANSWER: A\n\nR \xf0\x9f\x98\x80\n", 8,
        "U+1F600 is a character that CP949 cannot hold"},
    {"a_control_before_a_character_cp949_lacks", "Q\x01\xc3\xa9\n" + FOUR, 1,
        "a control character, 0x01, where text should be"},
    {"a_character_cp949_lacks_before_a_control", "Q\xc3\xa9\x01\n" + FOUR, 1,
        "U+00E9 is a character that CP949 cannot hold"},
    // A UTF-8 mark with nothing after it, and before CP949.
    {"a_utf8_mark_alone", "\xef\xbb\xbf", 0, "no question in the file"},
    {"a_utf8_mark_before_cp949", "\xef\xbb\xbf" + GA949 + "\n" + FOUR, 1,
        "text that is not UTF-8 after a UTF-8 mark"},
    // Notepad's "Unicode", either byte order.
    {"utf16_little_endian", std::string("\xff\xfeQ\0\n\0", 6) + FOUR, 1, UTF16},
    {"utf16_big_endian", std::string("\xfe\xff\0Q\0\n", 6) + FOUR, 1, UTF16},
    {"over_the_file_limit", std::string(AIKEN_FILE_MAX + 1, '\n'), 0,
        "the file is over 65536 bytes"},
};

const bad_case *const bad_end = bad + sizeof bad / sizeof bad[0];

class Bad : public testing::TestWithParam<bad_case> {};

TEST_P(Bad, TellsTheLineAndTheReason)
{
	const bad_case &c = GetParam();
	aiken_error err;
	ASSERT_FALSE(
	    aiken_parse((const unsigned char *)c.bytes.data(), c.bytes.size(), &sheet, &err));
	EXPECT_EQ(err.line, c.line);
	EXPECT_STREQ(err.reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Aiken, Bad, testing::ValuesIn(bad, bad_end),
    [](const testing::TestParamInfo<bad_case> &i) { return std::string(i.param.name); });

// Every prefix of a good file is read within its bytes: the reader stops
// at its length, whatever byte comes last, and never reads past it.
TEST(Aiken, EveryPrefixStaysWithinItsBytes)
{
	const std::string file = "\xef\xbb\xbf" + GA + "?\r\nA) " + GA +
	    "\r\nB) b\r\nC) c\r\nD) d\r\n" + "ANSWER: A\r\n";
	for (std::size_t n = 0; n <= file.size(); n++) {
		std::vector<unsigned char> exact(file.begin(), file.begin() + (long)n);
		aiken_error err;
		bool ok = aiken_parse(exact.data(), exact.size(), &sheet, &err);
		// Whole where it ends after a choice's text from the second on, or
		// after the answer's letter, or after the line end of either; a CR
		// without its LF is no line end.
		bool whole = false;
		for (const char *end : {"B) b", "C) c", "D) d", "ANSWER: A"}) {
			std::size_t at = file.find(end) + std::strlen(end);
			whole |= n == at || n == at + 2;
		}
		EXPECT_EQ(ok, whole) << n << ": " << err.line << ": " << err.reason;
	}
}

} // namespace
