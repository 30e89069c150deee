// The width question's reader as its quiet modes end, on a late answer:
// keys that come with the answer, or in the instant the terminal's lines
// are no longer assembled so that the line begun can be taken, are handed
// over as the terminal would have handed them over. The instant is caught
// by standing in for tcsetattr, so that what comes in it is not left to
// chance.
#include <gtest/gtest.h>

#include <dlfcn.h>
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

#include "console/probe.h"

namespace {

int master = -1, slave = -1;
std::string inject; // typed the moment lines stop being assembled
bool unassembled; // lines have stopped being assembled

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

} // namespace

extern "C" int tcsetattr(int fd, int action, const termios *t)
{
	using real_t = int (*)(int, int, const termios *);
	static real_t real = (real_t)dlsym(RTLD_NEXT, "tcsetattr");
	int r = real(fd, action, t);
	if (r == 0 && fd == slave && (t->c_lflag & ICANON) == 0) {
		unassembled = true;
		if (!inject.empty()) {
			type(inject);
			inject.clear();
			// In the terminal's input before the reader reads it.
			pollfd p = {slave, POLLIN, 0};
			poll(&p, 1, 2000);
		}
	}
	return r;
}

namespace {

struct keys_case {
	const char *name;
	std::string before; // typed while the answer is owed, no line ended
	std::string with; // typed after the answer, as it comes
	std::string meanwhile; // typed the moment the quiet modes end
	std::string after; // typed once the first read is handed over
	std::vector<std::string> reads; // what the reader hands over, in turn
	std::string echo; // what the screen shows of the keys
};

const keys_case cases[] = {
    {"a_line_that_comes_with_the_answer", "", "y\n", "", "", {"y\n"}, "y\r\n"},
    {"an_end_of_input_with_the_answer", "", "1\x04", "", "2\n", {"1", "2\n"}, "12\r\n"},
    {"a_whole_line", "", "", "y\n", "", {"y\n"}, "y\r\n"},
    {"a_line_and_one_begun", "", "", "1\n2", "\n", {"1\n", "2\n"}, "1\r\n2\r\n"},
    {"the_end_of_a_line_begun_before", "5", "", "\n", "", {"5\n"}, "5\r\n"},
    {"an_end_of_input", "", "", "\x04", "", {""}, ""},
    {"characters_then_an_end_of_input", "", "", "3\x04", "4\n", {"3", "4\n"}, "34\r\n"},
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
	ASSERT_EQ(tcsetattr(slave, TCSANOW, &t), 0);

	const probe_seqs seqs = {{"\033[6n", 4}, {"\0337", 2}, {"\0338\033[K", 5}};
	ASSERT_EQ(probe_char_width(slave, slave, "\xe2\x94\x80", 3, seqs), 0)
	    << "no answer in time";
	screen();
	type(c.before);
	inject = c.meanwhile;
	unassembled = false;
	// The late answer ends the quiet modes.
	type("\033[12;1R\033[12;2R" + c.with);
	std::vector<std::string> got;
	unsigned char buf[256];
	{
		watchdog w;
		for (std::size_t i = 0; i < c.reads.size(); i++) {
			if (i == 1)
				type(c.after);
			long n = probe_read(slave, buf, sizeof buf);
			ASSERT_GE(n, 0);
			got.emplace_back((const char *)buf, (std::size_t)n);
		}
	}
	EXPECT_EQ(got, c.reads);
	EXPECT_TRUE(unassembled) << "the line begun was never taken";
	termios now;
	ASSERT_EQ(tcgetattr(slave, &now), 0);
	EXPECT_EQ(now.c_lflag, t.c_lflag) << "modes not restored";
	EXPECT_EQ(screen(), c.echo);
	close(master);
	close(slave);
}

INSTANTIATE_TEST_SUITE_P(, probe_keys, testing::ValuesIn(cases),
    [](const testing::TestParamInfo<keys_case> &i) { return i.param.name; });

} // namespace
