// Reading numbers through 4096-byte refills, against glibc's scanf("%d")
// over the same bytes with a buffer of the same size; and reading a
// question file of the largest size, in UTF-8 and in CP949.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/stream.h"
#include "encoding/cp949.h"
#include "encoding/utf8.h"
#include "question_file/aiken.h"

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

// The text of n Hangul syllables from the k-th on, a blank after every
// fourth, in UTF-8 or in CP949.
std::string hangul(std::size_t n, std::size_t k, bool cp949)
{
	std::string s;
	for (std::size_t i = 0; i < n; i++) {
		std::uint32_t c = 0xAC00 + (std::uint32_t)((k + i) * 37 % 11172);
		unsigned char b[4];
		std::size_t stop;
		std::size_t len = cp949 ? cp949_encode(&c, 1, b, &stop) : utf8_put(c, b);
		s.append((const char *)b, len);
		if (i % 4 == 3 && i + 1 < n)
			s += ' ';
	}
	return s;
}

// As many questions as a file may hold, in Korean, as long as the file
// may be in UTF-8, where each character takes three bytes to CP949's two.
std::string make_questions(bool cp949)
{
	std::string s;
	for (std::size_t q = 0; q < AIKEN_QUESTIONS_MAX; q++) {
		s += std::to_string(q + 1) + ". " + hangul(80, q, cp949) + "\n";
		for (char letter : {'A', 'B', 'C', 'D'})
			s += std::string(1, letter) + ") " + hangul(27, q * 4 + letter, cp949) +
			    "\n";
		s += std::string("ANSWER: ") + "ABCD"[q % 4] + "\n\n";
	}
	if (!cp949 && s.size() > AIKEN_FILE_MAX)
		std::abort();
	return s;
}

const std::string question_files[2] = {make_questions(false), make_questions(true)};

void read_questions(benchmark::State &state)
{
	const std::string &file = question_files[state.range(0)];
	static aiken_sheet sheet;
	for (auto _ : state) {
		aiken_error err;
		if (!aiken_parse((const unsigned char *)file.data(), file.size(), &sheet, &err))
			state.SkipWithError(err.reason);
		benchmark::DoNotOptimize(sheet.count);
	}
	state.SetBytesProcessed((std::int64_t)state.iterations() * (std::int64_t)file.size());
}

// Argument 0: UTF-8; 1: CP949.
BENCHMARK(read_questions)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Argument 0: answers on lines; 1: long runs of blanks.
BENCHMARK(stream_numbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(scanf_numbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
