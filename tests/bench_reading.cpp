// Reading numbers through 4096-byte refills, against glibc's scanf("%d")
// over the same bytes with a buffer of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/stream.h"

namespace {

// Answers as examinees type them, with lines of padding between.
std::string make_input()
{
	std::string s;
	// Size is checked before each addition, so the text ends at 4 MiB or a few bytes past it.
	for (int i = 0; s.size() < (1u << 22); i++) {
		s += std::to_string(i % 5000) + "\r\n";
		if (i % 8 == 0)
			s += "        \t\r\n\r\n";
	}
	return s;
}

const std::string input = make_input();

struct source {
	std::size_t at;
};

long read_memory(stream *s, unsigned char *buf, std::size_t len)
{
	auto *src = (source *)s->handle;
	// At the end of the input n is 0, and so is the result.
	std::size_t n = std::min(len, input.size() - src->at);
	std::memcpy(buf, input.data() + src->at, n);
	src->at += n;
	return (long)n;
}

void stream_numbers(benchmark::State &state)
{
	for (auto _ : state) {
		// A new source and a zeroed stream for each pass; with the old ones, the second pass would
		// find the input already used up.
		source src{0};
		stream s{};
		s.read = read_memory;
		// The handle carries src's address as an integer, so src must outlive every read through
		// s.
		s.handle = (std::intptr_t)&src;
		std::int32_t v = 0;
		long long sum = 0;
		while (stream_get_number(&s, &v))
			sum += v;
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed((std::int64_t)state.iterations() * (std::int64_t)input.size());
}

void scanf_numbers(benchmark::State &state)
{
	static char buf[STREAM_BUF];
	for (auto _ : state) {
		FILE *f = fmemopen((void *)input.data(), input.size(), "r");
		// Must come before the first read from f, and buf must last until fclose.
		setvbuf(f, buf, _IOFBF, sizeof buf);
		int v = 0;
		long long sum = 0;
		while (std::fscanf(f, "%d", &v) == 1)
			sum += v;
		std::fclose(f);
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed((std::int64_t)state.iterations() * (std::int64_t)input.size());
}

BENCHMARK(stream_numbers)->Unit(benchmark::kMillisecond);
BENCHMARK(scanf_numbers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
