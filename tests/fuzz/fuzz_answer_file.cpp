// Arbitrary bytes as an answer file for a key of arbitrary length: every
// result must be what the same rules give, applied line by line.
#include <cstdlib>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "marking/answer_file.h"

namespace {

void check(bool ok)
{
	if (!ok)
		std::abort();
}

// Whether the lines from at on are all empty: each "" or a CR, with its LF.
bool empty_from(const std::string &data, std::size_t at)
{
	while (at < data.size()) {
		std::size_t lf = data.find('\n', at);
		if (lf == std::string::npos || lf - at > 1 || (lf > at && data[at] != '\r'))
			return false;
		at = lf + 1;
	}
	return true;
}

// The rules over the data split at each LF, after a UTF-8 mark at the
// start: a line is a digit 1 to its question's count of choices and a
// blank or none, then a CR where the LF follows; the last may lack its end;
// 32 empty lines at most may end the file.
bool by_lines(const std::string &data, std::size_t questions, const std::uint8_t *choices,
    std::vector<int> *answers, std::size_t *bad_line)
{
	answers->assign(questions, 0);
	std::size_t line = 0;
	std::size_t at = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
	for (; at < data.size(); line++) {
		*bad_line = line + 1;
		if (empty_from(data, at)) {
			std::size_t empty = 0;
			for (; at < data.size(); at++)
				empty += data[at] == '\n';
			*bad_line = line + ANSWER_FILE_EMPTY_LINES + 1;
			return empty <= ANSWER_FILE_EMPTY_LINES;
		}
		std::size_t lf = data.find('\n', at);
		std::string l =
		    data.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
		at = lf == std::string::npos ? data.size() : lf + 1;
		if (line == questions)
			return false;
		if (lf != std::string::npos && !l.empty() && l.back() == '\r')
			l.pop_back();
		if (l.empty() || l.size() > 2 || l[0] < '1' || l[0] > '0' + choices[line] ||
		    (l.size() == 2 && l[1] != ' '))
			return false;
		(*answers)[line] = l[0] - '0';
	}
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	FuzzedDataProvider in(data, size);
	std::size_t questions = in.ConsumeIntegralInRange<std::size_t>(1, 40);
	auto *choices = new std::uint8_t[questions];
	for (std::size_t i = 0; i < questions; i++)
		choices[i] = in.ConsumeIntegralInRange<std::uint8_t>(2, 5);
	std::string bytes = in.ConsumeRemainingBytesAsString();

	// On the heap, each its exact size, so that the sanitizer sees past the end.
	auto *copy = new unsigned char[bytes.size() + 1];
	bytes.copy((char *)copy, bytes.size());
	auto *answers = new std::uint8_t[questions];
	answer_fault fault{0, nullptr};
	bool good = answer_file_parse(copy, bytes.size(), questions, choices, answers, &fault);

	std::vector<int> want;
	std::size_t want_line = 0;
	check(good == by_lines(bytes, questions, choices, &want, &want_line));
	if (good) {
		for (std::size_t i = 0; i < questions; i++)
			check(answers[i] == want[i]);
	} else {
		check(fault.line == want_line && fault.reason != nullptr);
	}
	delete[] answers;
	delete[] choices;
	delete[] copy;
	return 0;
}
