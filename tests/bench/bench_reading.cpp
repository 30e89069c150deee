// Reading numbers through 4096-byte refills, against glibc's scanf("%d")
// over the same bytes with a buffer of the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/stream.h"

namespace {

// 4 MiB of answers as examinees type them, with lines of padding between;
// or of long runs of blanks, each before one number.
std::string make_input(bool blanks)
{
	std::string s;
	for (int i = 0; s.size() < (1u << 22); i++) {
		if (blanks) {
			s += std::string(1 << 16, ' ') + "7\n";
			continue;
		}
		s += std::to_string(i % 5000) + "\r\n";
		if (i % 8 == 0)
			s += "        \t\r\n\r\n";
	}
	return s;
}

const std::string inputs[2] = {make_input(false), make_input(true)};

struct source {
	const std::string *text;
	std::size_t at;
};

long read_memory(stream *s, unsigned char *buf, std::size_t len)
{
	auto *src = (source *)s->handle;
	std::size_t n = std::min(len, src->text->size() - src->at);
	std::memcpy(buf, src->text->data() + src->at, n);
	src->at += n;
	return (long)n;
}

void stream_numbers(benchmark::State &state)
{
	const std::string &input = inputs[state.range(0)];
	for (auto _ : state) {
		source src{&input, 0};
		stream s{};
		s.read = read_memory;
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
	const std::string &input = inputs[state.range(0)];
	static char buf[STREAM_BUF];
	for (auto _ : state) {
		FILE *f = fmemopen((void *)input.data(), input.size(), "r");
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

// Argument 0: answers on lines; 1: long runs of blanks.
BENCHMARK(stream_numbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(scanf_numbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
