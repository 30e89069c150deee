// The texts as the program holds them: CP949 bytes, pinned.
#include <gtest/gtest.h>

#include <string>

#include "quiz/texts.h"
#include "texts.h"

namespace {

std::string bytes(std::initializer_list<unsigned char> b)
{
	return std::string(b.begin(), b.end());
}

std::string repeat(const std::string &s, int n)
{
	std::string r;
	while (n-- > 0)
		r += s;
	return r;
}

const std::string H = bytes({0xA6, 0xA1}), V = bytes({0xA6, 0xA2});

std::string boxed(const std::string &inner)
{
	return V + inner + std::string(74 - inner.size(), ' ') + V;
}

// The box's 78 columns and the narrowest box, 46, are stated by the
// manual page from the build and by the README, which
// tests/documents/test_documents.py checks; tests/helpers/texts.py draws the box again.
TEST(Texts, BannerIsAClosedBoxOf78Bytes)
{
	// clang-format off
	const std::string expect[BANNER_LINES] = {
		bytes({0xA6, 0xA3}) + repeat(H, 37) + bytes({0xA6, 0xA4}),
		boxed("Programming Exam / C Laguege"),
		"", "",	// credit lines: checked for shape below
		boxed(""),
		boxed("//scanf_s(\"%d\", ex[0]); // Not used VC2010"),
		"",
		boxed(""),
		bytes({0xA6, 0xA6}) + repeat(H, 37) + bytes({0xA6, 0xA5}),
	};
	// clang-format on
	for (std::size_t i = 0; i < BANNER_LINES; i++) {
		std::string line = banner[i].text;
		SCOPED_TRACE("line " + std::to_string(i + 1));
		EXPECT_EQ(line.size(), 78u);
		if (!expect[i].empty()) {
			EXPECT_EQ(line, expect[i]);
		}
	}
	// The credit lines and the reference address: ASCII between the edges.
	for (std::size_t i : {2u, 3u, 6u}) {
		std::string line = banner[i].text;
		EXPECT_EQ(line.substr(0, 2), V);
		EXPECT_EQ(line.substr(76), V);
		for (char c : line.substr(2, 74))
			EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "line " << i + 1;
	}
	EXPECT_NE(std::string(banner[3].text).find("2026-12-16"), std::string::npos);
	EXPECT_NE(std::string(banner[6].text).find("https://"), std::string::npos);
}

TEST(Texts, PromptsAndMessages)
{
	EXPECT_STREQ(start_prompt, "Are You Ready?(Y/N) : ");
	EXPECT_EQ(closing_word, bytes({0xC1, 0xBE, 0xB7, 0xE1, 0x21}));
	// U+315B, which the Y key types in Hangul mode: CP949, then UTF-8.
	EXPECT_EQ(hangul_y, bytes({0xA4, 0xCB}));
	EXPECT_EQ(hangul_y_utf8, bytes({0xE3, 0x85, 0x9B}));
	EXPECT_EQ(answer_prompt, ":> - - " + bytes({0xB4, 0xE4}) + " : ");
	EXPECT_EQ(out_of_range,
	    bytes({0xB9, 0xFC, 0xC0, 0xA7, 0xB8, 0xA6, 0x20, 0xB9, 0xFE, 0xBE, 0xEE, 0x20, 0xB3,
	        0xAD, 0x20, 0xBC, 0xFD, 0xC0, 0xDA, 0xC0, 0xD4, 0xB4, 0xCF, 0xB4, 0xD9, 0x2E}));
	EXPECT_STREQ(answer_file, "Exam.txt");
	// Also stated by tests/helpers/texts.py (DECLINE_PAUSE, which every timed
	// decline uses), by the manual page and the Windows guide from the
	// build, and by the README, which tests/documents/test_documents.py checks.
	EXPECT_EQ(decline_pause_ms, 1500u);
}

TEST(Texts, ClosePrompt)
{
	// "창을 닫으려면 Enter 키를 누르십시오.": also in tests/helpers/texts.py
	// (CLOSE_PROMPT, read off the console window by test_console_window.py),
	// quoted by the Windows guide from the build and by the README, which
	// tests/documents/test_documents.py checks.
	EXPECT_EQ(close_prompt,
	    bytes({0xC3, 0xA2, 0xC0, 0xBB, 0x20, 0xB4, 0xDD, 0xC0, 0xB8, 0xB7, 0xC1, 0xB8, 0xE9,
	        0x20, 0x45, 0x6E, 0x74, 0x65, 0x72, 0x20, 0xC5, 0xB0, 0xB8, 0xA6, 0x20, 0xB4, 0xA9,
	        0xB8, 0xA3, 0xBD, 0xCA, 0xBD, 0xC3, 0xBF, 0xC0, 0x2E}));
}

// The answers in the class's folder: the student number's prompt and its
// fault, and what the examinee is told where the folder takes no file;
// tests/helpers/texts.py holds its own copy.
TEST(Texts, CollectingTextsAreCp949)
{
	EXPECT_STREQ(answers_suffix, ".txt");
	EXPECT_EQ(student_number_prompt, bytes({0xC7, 0xD0, 0xB9, 0xF8, 0x20, 0x3A, 0x20}));
	EXPECT_EQ(student_number_wrong,
	    bytes({0xC7, 0xD0, 0xB9, 0xF8, 0xC0, 0xBA, 0x20, 0xBC, 0xFD, 0xC0, 0xDA, 0x20, 0x34,
	        0x7E, 0x31, 0x32, 0xC0, 0xDA, 0xB8, 0xAE, 0xC0, 0xD4, 0xB4, 0xCF, 0xB4, 0xD9, 0x2E,
	        0x20, 0xB4, 0xD9, 0xBD, 0xC3, 0x20, 0xC0, 0xD4, 0xB7, 0xC2, 0xC7, 0xCF, 0xBD, 0xCA,
	        0xBD, 0xC3, 0xBF, 0xC0, 0x2E}));
	EXPECT_EQ(answers_unsaved,
	    bytes({0xB4, 0xE4, 0xBE, 0xC8, 0xC0, 0xBB, 0x20, 0xC0, 0xFA, 0xC0, 0xE5, 0xC7, 0xD2,
	        0x20, 0xBC, 0xF6, 0x20, 0xBE, 0xF8, 0xBD, 0xC0, 0xB4, 0xCF, 0xB4, 0xD9, 0x2E, 0x20,
	        0xB0, 0xA8, 0xB5, 0xB6, 0xC0, 0xDA, 0xBF, 0xA1, 0xB0, 0xD4, 0x20, 0xBE, 0xCB, 0xB8,
	        0xAE, 0xBD, 0xCA, 0xBD, 0xC3, 0xBF, 0xC0, 0x2E}));
}

// The sheet's shape. What each question says is the tests' own copy in
// tests/helpers/texts.py, which the end-to-end tests compare byte for byte.
TEST(Texts, QuestionSheet)
{
	for (int n = 0; n < QUESTIONS; n++) {
		const std::string line = sheet[n].line, choices = sheet[n].choices;
		SCOPED_TRACE("question " + std::to_string(n + 1));
		const std::string number = ":> " + std::to_string(n + 1) + ". ";
		EXPECT_EQ(line.substr(0, number.size()), number);
		EXPECT_EQ(choices.substr(0, 8), ":> - 1. ");
		std::size_t at = 8;
		for (int c = 2; c <= 4; c++) {
			at = choices.find(" / " + std::to_string(c) + ". ", at);
			EXPECT_NE(at, std::string::npos) << "choice " << c;
		}
		EXPECT_EQ((line + choices).find_first_of("\r\n"), std::string::npos);
	}
}

} // namespace
