// The reading and writing rules of a text-mode stream, with the refills
// chosen by hand: a terminal hands over one line per read, a pipe any cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/stream.h"

namespace {

// Replays refills in order, then end of input. A refill of "" is one end
// of input; a refill longer than the read asks for is cut. The rest of the
// buffer is left holding line feeds, as a longer refill before may leave
// it: only the bytes a read gave may count.
struct script {
	explicit script(std::vector<std::string> r = {}) : refills(std::move(r)) {}
	std::vector<std::string> refills;
	std::size_t next = 0;
	int reads = 0;
	std::string written;
	int fail_after = -1; // writes to accept before failing
};

long read_script(stream *s, unsigned char *buf, std::size_t len)
{
	auto *sc = (script *)s->handle;
	EXPECT_EQ(len, STREAM_BUF) << "one refill reads up to a whole buffer";
	sc->reads++;
	std::fill(buf, buf + len, '\n');
	if (sc->next == sc->refills.size())
		return 0;
	std::string &r = sc->refills[sc->next];
	std::size_t n = std::min(len, r.size());
	std::copy(r.begin(), r.begin() + n, buf);
	if (n == r.size())
		sc->next++;
	else
		r.erase(0, n);
	return (long)n;
}

long write_script(stream *s, const unsigned char *buf, std::size_t len)
{
	auto *sc = (script *)s->handle;
	if (sc->fail_after == 0)
		return -1;
	if (sc->fail_after > 0)
		sc->fail_after--;
	sc->written.append((const char *)buf, len);
	return (long)len;
}

void attach(stream &s, script &sc, unsigned flags)
{
	s = stream{};
	s.read = read_script;
	s.write = write_script;
	s.handle = (std::intptr_t)&sc;
	s.flags = flags;
}

std::string show(int c)
{
	switch (c) {
	case STREAM_EOF: return "eof";
	case '\n': return "\\n";
	case '\r': return "\\r";
	}
	if (c < 0x20 || c >= 0x7F) {
		char hex[8];
		std::snprintf(hex, sizeof hex, "\\x%02x", c);
		return hex;
	}
	return std::string(1, (char)c);
}

// Runs ops ('c' reads a byte, 'b' a byte only if buffered, 'n' a number)
// and tells what each gave:
// the byte as c:X, the stored number, or "none".
std::string run(stream &s, const char *ops)
{
	std::string out;
	for (const char *op = ops; *op != '\0'; op++) {
		if (!out.empty())
			out += ' ';
		if (*op == 'c') {
			out += "c:" + show(stream_getc(&s));
		} else if (*op == 'b') {
			out += "b:" + show(stream_getc_buffered(&s));
		} else {
			std::int32_t v = -77;
			int stored = stream_get_number(&s, &v);
			EXPECT_EQ(stored == 1, v != -77) << "stored only when reported";
			out += stored ? std::to_string(v) : "none";
		}
	}
	return out;
}

struct read_case {
	const char *name;
	std::vector<std::string> refills;
	unsigned flags;
	const char *ops;
	const char *expect;
};

// clang-format off
const read_case read_cases[] = {
	// Line ends
	{"crlf_in_one_refill", {"3\r\n4\r\n"}, ST_CONSOLE, "ncnc", "3 c:\\n 4 c:\\n"},
	{"crlf_split_across_refills", {"3\r", "\n4"}, 0, "ncn", "3 c:\\n 4"},
	{"cr_then_other_byte_stays", {"3\r", "x"}, 0, "ncc", "3 c:\\r c:x"},
	{"cr_before_end_of_input_stays", {"3\r"}, 0, "ncc", "3 c:\\r c:eof"},
	{"cr_cr_lf", {"a\r\r\n"}, 0, "cccc", "c:a c:\\r c:\\n c:eof"},
	{"lone_cr_refills_in_a_row", {"\r", "\r", "\n"}, 0, "ccc", "c:\\r c:\\n c:eof"},
	{"lone_cr_ends_a_refill", {"a\r", "b"}, ST_CONSOLE, "ccc", "c:a c:\\r c:b"},
	{"lone_cr_before_an_end_of_input", {"a\r", "", "b"}, ST_CONSOLE, "cccc", "c:a c:\\r c:eof c:b"},
	{"lf_alone_stays", {"\n\n7"}, 0, "n", "7"},
	// Ctrl+Z
	{"ctrl_z_from_pipe_ends_all_input", {"12\x1a" "34\n", "5\n"}, 0, "ncn", "12 c:eof none"},
	{"ctrl_z_before_cr_keeps_cr", {"1\r\x1a"}, 0, "ncc", "1 c:\\r c:eof"},
	{"ctrl_z_on_console_drops_rest_of_line", {"12\x1a" "34\r\n", "5\r\n"}, ST_CONSOLE, "nc", "125 c:\\n"},
	{"ctrl_z_line_on_console_ends_number", {"12\x1a" "34\r\n", "\x1a\r\n", "7\r\n"}, ST_CONSOLE, "nn", "12 7"},
	{"ctrl_z_line_on_console_is_eof_once", {"\x1a\r\n", "y\r\n"}, ST_CONSOLE, "cc", "c:eof c:y"},
	// End of input is not remembered
	{"eof_then_data", {"", "4\n"}, 0, "nn", "none 4"},
	{"eof_at_start_prompt", {"", "y"}, ST_CONSOLE, "cc", "c:eof c:y"},
	{"digits_then_eof", {"3"}, 0, "nc", "3 c:eof"},
	// Signs
	{"plus_sign", {"+3"}, 0, "n", "3"},
	{"minus_sign", {"-1"}, 0, "n", "-1"},
	{"sign_then_letter", {"-x"}, 0, "nc", "none c:x"},
	{"sign_then_eof", {"+"}, 0, "nc", "none c:eof"},
	{"sign_then_blank", {"+ 3"}, 0, "nn", "none 3"},
	{"two_signs", {"--3"}, 0, "nn", "none -3"},
	{"sign_split_from_digit", {"-", "3"}, 0, "n", "-3"},
	// Where the number ends
	{"leading_zeros", {"03 0000000000000000000003"}, 0, "nn", "3 3"},
	{"letter_stays_unread", {"4x"}, 0, "ncc", "4 c:x c:eof"},
	{"point_stays_unread", {"2.5"}, 0, "nnc", "2 none c:."},
	{"digits_across_refills", {"12", "34", " "}, 0, "nc", "1234 c: "},
	{"three_on_one_line", {"1 2 3\r\n"}, ST_CONSOLE, "nnnc", "1 2 3 c:\\n"},
	{"letter_refused", {"a"}, 0, "nc", "none c:a"},
	{"white_space_skipped", {" \t\v\f\r\n\n  4"}, 0, "n", "4"},
	{"high_byte_is_not_white", {"\xa0" "3"}, 0, "nc", "none c:\\xa0"},
	// 32 bits
	{"int_max", {"2147483647"}, 0, "n", "2147483647"},
	{"int_max_plus_one", {"2147483648 1"}, 0, "nn", "none 1"},
	{"int_min", {"-2147483648"}, 0, "n", "-2147483648"},
	{"below_int_min", {"-2147483649"}, 0, "n", "none"},
	{"ten_times_int_min", {"-21474836480"}, 0, "n", "none"},
	{"two_to_32_plus_one", {"4294967297 2"}, 0, "nn", "none 2"},
	{"huge_across_refills", {std::string(5000, '9'), "9\n4"}, 0, "nn", "none 4"},
	// A byte taken only from the refill at hand: the rest of a character
	// cut by a refill is not waited for, and stays for the next read.
	{"buffered_from_the_same_refill", {"\xa4\xcb" "3\n"}, 0, "cbn", "c:\\xa4 b:\\xcb 3"},
	{"buffered_never_refills", {"\xe3", "\x85\x9b"}, 0, "cbcc", "c:\\xe3 b:eof c:\\x85 c:\\x9b"},
	{"buffered_at_the_end_of_input", {"\xe3"}, 0, "cbc", "c:\\xe3 b:eof c:eof"},
	{"buffered_cut_by_ctrl_z", {"\xe3\x1a\x85"}, ST_CONSOLE, "cb", "c:\\xe3 b:eof"},
	{"buffered_line_end_as_read", {"\xa4\r\n"}, 0, "cbc", "c:\\xa4 b:\\n c:eof"},
};
// clang-format on

void PrintTo(const read_case &rc, std::ostream *os)
{
	*os << rc.name;
}

class Reading : public testing::TestWithParam<read_case> {};

TEST_P(Reading, Gives)
{
	const read_case &rc = GetParam();
	script sc(rc.refills);
	stream s;
	attach(s, sc, rc.flags);
	EXPECT_EQ(run(s, rc.ops), rc.expect);
}

INSTANTIATE_TEST_SUITE_P(Stream, Reading, testing::ValuesIn(read_cases),
    [](const testing::TestParamInfo<read_case> &i) { return i.param.name; });

TEST(Stream, ByteAfterAnswerNeedsNoFurtherRead)
{
	// "y3" and Enter: the start reply and the first answer in one line.
	script sc({"y3\r\n", "2\r\n"});
	stream s;
	attach(s, sc, ST_CONSOLE);
	EXPECT_EQ(run(s, "cn"), "c:y 3");
	EXPECT_EQ(sc.reads, 1);
	EXPECT_EQ(run(s, "n"), "2");
	EXPECT_EQ(sc.reads, 2);
}

TEST(Stream, FullRefillEndingInCrMeetsItsLf)
{
	std::string first(STREAM_BUF - 2, ' ');
	first += "5\r";
	script sc({first, "\n6"});
	stream s;
	attach(s, sc, 0);
	EXPECT_EQ(run(s, "ncn"), "5 c:\\n 6");
}

TEST(Stream, FailedReadIsEndOfInput)
{
	script sc;
	stream s;
	attach(s, sc, 0);
	s.read = [](stream *, unsigned char *, std::size_t) -> long { return -1; };
	EXPECT_EQ(run(s, "cn"), "c:eof none");
}

TEST(Stream, WritesLineFeedsAsCrLf)
{
	script sc;
	stream s;
	attach(s, sc, 0);
	EXPECT_EQ(stream_write(&s, "a\nb\r\n\x1a", 6), 0);
	EXPECT_EQ(sc.written, "") << "held until flushed";
	EXPECT_EQ(stream_flush(&s), 0);
	EXPECT_EQ(sc.written, "a\r\nb\r\r\n\x1a");
}

TEST(Stream, WritesFullBuffersWhole)
{
	script sc;
	stream s;
	attach(s, sc, 0);
	std::string text(STREAM_BUF - 1, 'x');
	text += '\n';
	ASSERT_EQ(stream_write(&s, text.data(), text.size()), 0);
	// The CR LF does not fit beside 4095 bytes: it waits for the next write.
	EXPECT_EQ(sc.written, std::string(STREAM_BUF - 1, 'x'));
	stream_flush(&s);
	EXPECT_EQ(sc.written.substr(STREAM_BUF - 1), "\r\n");
}

TEST(Stream, FailedWriteIsReportedAndDropped)
{
	script sc;
	sc.fail_after = 0;
	stream s;
	attach(s, sc, 0);
	std::string text(STREAM_BUF + 10, 'x');
	EXPECT_EQ(stream_write(&s, text.data(), text.size()), -1);
	EXPECT_EQ(stream_flush(&s), -1);
	EXPECT_TRUE(s.flags & ST_ERROR);
	EXPECT_EQ(stream_flush(&s), 0) << "nothing left to retry";
}

TEST(Stream, PartialWritesAreCompleted)
{
	script sc;
	stream s;
	attach(s, sc, 0);
	s.write = [](stream *st, const unsigned char *buf, std::size_t len) -> long {
		return write_script(st, buf, len > 3 ? 3 : len);
	};
	stream_write(&s, "abcdefgh", 8);
	EXPECT_EQ(stream_flush(&s), 0);
	EXPECT_EQ(sc.written, "abcdefgh");
}

} // namespace
