// Arbitrary bytes, cut into arbitrary refills, read by bytes and numbers in
// an arbitrary order. From a file or pipe, whatever the cuts, every result
// must be what the same bytes give read whole.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "console/stream.h"

namespace {

struct feed {
	std::string data;
	std::vector<std::size_t> cuts; // refill sizes, then the rest at once
	std::size_t at = 0, next_cut = 0;
};

long read_feed(stream *s, unsigned char *buf, std::size_t len)
{
	auto *f = (feed *)s->handle;
	if (len != STREAM_BUF)
		std::abort();
	std::size_t n = f->data.size() - f->at;
	if (f->next_cut < f->cuts.size())
		n = std::min(n, f->cuts[f->next_cut++]);
	n = std::min(n, len);
	// Past the data, bytes a longer refill could have left: they must not count.
	std::fill(buf, buf + len, '\n');
	f->data.copy((char *)buf, n, f->at);
	f->at += n;
	return (long)n;
}

// The same rules over the whole input at once.
struct whole {
	std::string text;
	std::size_t pos = 0;

	explicit whole(const std::string &raw)
	{
		std::string cut = raw.substr(0, raw.find((char)CTRL_Z));
		for (std::size_t i = 0; i < cut.size(); i++)
			if (!(cut[i] == '\r' && i + 1 < cut.size() && cut[i + 1] == '\n'))
				text += cut[i];
	}
	int peek() const { return pos < text.size() ? (unsigned char)text[pos] : STREAM_EOF; }
	int getc()
	{
		int c = peek();
		pos += c != STREAM_EOF;
		return c;
	}
	int number(std::int32_t *target)
	{
		while (is_white(peek()))
			pos++;
		bool neg = false;
		if (peek() == '-' || peek() == '+')
			neg = getc() == '-';
		bool digits = false;
		long long v = 0;
		while (is_digit(peek())) {
			digits = true;
			v = std::min(v * 10 + (getc() - '0'), 1LL << 40);
		}
		v = neg ? -v : v;
		if (!digits || v < INT32_MIN || v > INT32_MAX)
			return 0;
		*target = (std::int32_t)v;
		return 1;
	}
};

void check(bool ok)
{
	if (!ok)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	FuzzedDataProvider in(data, size);
	bool console = in.ConsumeBool();
	feed f;
	std::size_t refills = in.ConsumeIntegralInRange<std::size_t>(0, 16);
	for (std::size_t i = 0; i < refills; i++)
		f.cuts.push_back(in.ConsumeIntegralInRange<std::size_t>(1, STREAM_BUF + 8));
	std::string ops = in.ConsumeRandomLengthString(64);
	f.data = in.ConsumeRemainingBytesAsString();

	// On the heap, so that the sanitizer sees past the buffer's end.
	auto *s = new stream{};
	s->read = read_feed;
	s->handle = (std::intptr_t)&f;
	s->flags = console ? ST_CONSOLE : 0;
	whole w(f.data);

	for (char op : ops) {
		if (op & 1) {
			int c = stream_getc(s);
			check(c == STREAM_EOF || (c >= 0 && c <= 0xFF));
			if (!console)
				check(c == w.getc());
		} else {
			std::int32_t got = 77, want = 77;
			int stored = stream_get_number(s, &got);
			check(stored == 0 || stored == 1);
			check(stored || got == 77);
			if (!console) {
				check(stored == w.number(&want));
				check(got == want);
			}
		}
		check(s->pos <= s->end && s->end <= STREAM_BUF + 1);
	}
	delete s;
	return 0;
}
