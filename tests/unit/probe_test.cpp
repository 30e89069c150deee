// The width question's wait on a pseudo-terminal: what the examinee types
// while it is asked is handed over read by read as the terminal would have
// handed it over, the answers taken out, in time or late; the terminal's
// modes are its own again when the wait is over, and nothing typed is
// shown by the program.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/posix/cursor_report.h"
#include "console/posix/probe.h"
#include "console/posix/typed_ahead.h"

namespace {

int master = -1, slave = -1;

// Output the test has read from the terminal's side so far.
std::string screen()
{
	std::string out;
	char buf[4096];
	pollfd p = {master, POLLIN, 0};
	while (poll(&p, 1, 100) > 0) {
		long n = read(master, buf, sizeof buf);
		if (n <= 0)
			break;
		out.append(buf, (std::size_t)n);
	}
	return out;
}

void type(const std::string &keys)
{
	ASSERT_EQ(write(master, keys.data(), keys.size()), (long)keys.size());
}

bool echoing()
{
	termios t;
	return tcgetattr(slave, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

// A reader that waits for keys it was already given gets a line of its
// own after a while, so that the case fails with what it read instead of
// hanging.
struct watchdog {
	std::mutex m;
	std::condition_variable done;
	bool over = false;
	std::thread t{[this] {
		std::unique_lock<std::mutex> lock(m);
		if (!done.wait_for(lock, std::chrono::seconds(5), [this] { return over; }))
			type("(still reading)\n");
	}};
	~watchdog()
	{
		{
			std::lock_guard<std::mutex> lock(m);
			over = true;
		}
		done.notify_one();
		t.join();
	}
};

const std::string ANSWER_1 = "\033[12;5R\033[12;6R";
const std::string ANSWER_2 = "\033[12;5R\033[12;7R";

struct keys_case {
	const char *name;
	std::string before; // typed before the question, echoed as typed
	std::string during; // typed while the answer is awaited, answers and all
	int width; // what the question finds
	std::string after; // typed once the wait is over
	std::vector<std::string> reads; // what the reader hands over, in turn
	std::string erase = "\0338\033[K"; // what erases the question
};

const keys_case cases[] = {
    {"a_line_typed_before", "y\n", ANSWER_1, 1, "", {"y\n"}},
    {"a_line_begun_before_ended_after", "y", ANSWER_2, 2, "\n", {"y\n"}},
    {"a_line_and_an_end_of_input_meanwhile", "", "y\n3\x04" + ANSWER_1, 1, "4\n",
        {"y\n", "3", "4\n"}},
    {"an_end_of_input_alone", "", "\x04" + ANSWER_1, 1, "2\n", {"", "2\n"}},
    {"an_erase_meanwhile_edits_the_line", "", "n\x7fy" + ANSWER_1, 1, "\n", {"y\n"}},
    {"a_capital_r_goes_on_with_its_line", "", "yR" + ANSWER_1, 1, "n\n", {"yRn\n"}},
    {"keys_between_the_reports", "", "\033[12;5R1\n\033[12;6R", 1, "", {"1\n"}},
    // After the wait the answer is still taken out of the input.
    {"the_answer_after_the_wait", "", "", 0, ANSWER_1 + "1\n", {"1\n"}},
    {"one_report_in_time", "", "\033[12;5R", 0, "\033[12;6R3\n", {"3\n"}},
    // A terminal taller than 99 rows.
    {"rows_of_three_digits", "", "\033[123;5R\033[123;6R", 1, "y\n", {"y\n"}},
    {"rows_of_four_digits", "", "\033[1234;5R\033[1234;7R", 2, "y\n", {"y\n"}},
    // What else the terminal replies ending in R is no answer, and no key.
    {"no_column", "", "\033[12;R", 0, "\n", {"\n"}},
    {"a_private_form", "", "\033[?1;1R\033[?1;2R", 0, "y\n", {"y\n"}},
    {"an_8_bit_csi", "",
        "\x9b"
        "1;1R\x9b"
        "1;2R",
        0, "y\n", {"y\n"}},
    {"a_five_digit_column", "", "\033[1;12345R\033[1;12346R", 0, "y\n", {"y\n"}},
    {"a_reply_amid_a_line", "", "y\033[12;R", 0, "\n", {"y\n"}},
    // Longer than any reply, or not ending as one: the examinee's keys.
    {"keys_longer_than_a_reply", "", "\033[12345;123456R", 0, "\n", {"\033[12345;123456R\n"}},
    {"an_arrow_key", "", "\033[A", 0, "y\n", {"\033[Ay\n"}},
    // From the right margin the glyph went on to the next line, scrolling
    // at the bottom: that line is erased, not the margin's character.
    {"wrapped_at_the_right_margin", "", "\033[12;80R\033[13;2R", 0, "y\n", {"y\n"},
        "\r\0337\0338\033[K"},
    {"wrapped_on_the_bottom_row", "", "\033[40;80R\033[40;3R", 0, "y\n", {"y\n"},
        "\r\0337\0338\033[K"},
    {"the_glyph_in_the_last_column", "", "\033[12;80R\033[12;80R", 0, "y\n", {"y\n"}},
};

void PrintTo(const keys_case &c, std::ostream *os)
{
	*os << c.name;
}

class probe_keys : public testing::TestWithParam<keys_case> {};

TEST_P(probe_keys, handed_over_as_the_terminal_would)
{
	const keys_case &c = GetParam();
	ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
	termios t;
	ASSERT_EQ(tcgetattr(slave, &t), 0);
	t.c_lflag |= ICANON | ECHO | ECHOCTL;
	t.c_oflag &= ~(tcflag_t)OPOST;
	ASSERT_EQ(tcsetattr(slave, TCSANOW, &t), 0);
	type(c.before);
	std::string echoed = screen();

	// The terminal answers once the question's modes are set.
	std::thread terminal([&c] {
		for (int i = 0; i < 200 && echoing(); i++)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		type(c.during);
	});
	const probe_seqs seqs = {{"\033[6n", 4}, {"\0337", 2}, {"\0338\033[K", 5}};
	int width = probe_char_columns(slave, slave, "\xe2\x94\x80", 3, seqs);
	terminal.join();
	EXPECT_EQ(width, c.width);
	termios now;
	ASSERT_EQ(tcgetattr(slave, &now), 0);
	EXPECT_EQ(now.c_lflag, t.c_lflag) << "modes not restored";
	EXPECT_EQ(now.c_cc[VEOL], t.c_cc[VEOL]) << "modes not restored";
	EXPECT_EQ(echoed, c.before) << "keys typed before not echoed by the terminal";
	EXPECT_EQ(screen(), "\0337\033[6n\xe2\x94\x80\033[6n" + c.erase) << "the wait showed keys";

	type(c.after);
	std::vector<std::string> got;
	unsigned char buf[256];
	{
		watchdog w;
		for (std::size_t i = 0; i < c.reads.size(); i++) {
			long n = ahead_read(slave, buf, sizeof buf);
			ASSERT_GE(n, 0);
			got.emplace_back((const char *)buf, (std::size_t)n);
		}
	}
	EXPECT_EQ(got, c.reads);
	close(master);
	close(slave);
}

INSTANTIATE_TEST_SUITE_P(, probe_keys, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<keys_case> &i) { return i.param.name; });

// The answers' bytes alone: what is a report, where it says the cursor is,
// and what else the terminal's replies are.
struct bytes_case {
	const char *name;
	std::string bytes;
	std::size_t report; // the report's length, 0 for none
	cursor_place at; // where it says the cursor is
	std::size_t reply; // the reply's length, 0 for none
};

const bytes_case replies[] = {
    {"a_report", "\033[12;5Rx", 7, {12, 5}, 7},
    {"four_digits_each", "\033[1234;5678R", 12, {1234, 5678}, 12},
    {"a_row_of_five_digits", "\033[12345;1R", 0, {0, 0}, 10},
    {"no_column", "\033[12;R", 0, {0, 0}, 6},
    {"no_row", "\033[;5R", 0, {0, 0}, 5},
    {"the_private_form", "\033[?1;1R", 0, {0, 0}, 7},
    {"an_8_bit_csi",
        "\x9b"
        "1;1R",
        0, {0, 0}, 5},
    {"cut_short", "\033[12;5", 0, {0, 0}, 0},
    {"ten_parameters", "\033[12345;1234R", 0, {0, 0}, 13},
    {"eleven_parameters", "\033[12345;12345R", 0, {0, 0}, 0},
    {"another_final_byte", "\033[12;5H", 0, {0, 0}, 0},
    {"no_csi", "12;5R", 0, {0, 0}, 0},
};

void PrintTo(const bytes_case &c, std::ostream *os)
{
	*os << c.name;
}

class cursor_reports : public testing::TestWithParam<bytes_case> {};

TEST_P(cursor_reports, read_from_the_bytes)
{
	const bytes_case &c = GetParam();
	const auto *p = (const unsigned char *)c.bytes.data();
	cursor_place at = {0, 0};
	EXPECT_EQ(cursor_report_len(p, c.bytes.size(), &at), c.report);
	EXPECT_EQ(at.row, c.at.row);
	EXPECT_EQ(at.column, c.at.column);
	EXPECT_EQ(terminal_reply_len(p, c.bytes.size()), c.reply);
}

INSTANTIATE_TEST_SUITE_P(, cursor_reports, testing::ValuesIn(replies),
    [](const testing::TestParamInfo<bytes_case> &i) { return i.param.name; });

} // namespace
