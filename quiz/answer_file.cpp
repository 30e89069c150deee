/*
 * Reads an answer file's bytes, one digit line a question, into answers, stopping at the first
 * fault with its line and reason.
 */
#include "answer_file.h"

#include "texts.h"

bool answer_file_parse(const unsigned char *data, std::size_t len, std::size_t questions,
    std::uint8_t *answers, answer_fault *fault)
{
	std::size_t n = 0, i = 0;
	while (i < len) {
		fault->line = n + 1;
		// Tested before the bytes are: with 3 questions, anything after the third line is too
		// many, even if malformed.
		if (n == questions) {
			fault->reason = too_many_answers;
			return false;
		}
		// The digit and the blank, then CR LF, LF or the end of the data.
		if (len - i < 2 || data[i] < '1' || data[i] > '4' || data[i + 1] != ' ') {
			fault->reason = not_an_answer;
			return false;
		}
		std::uint8_t digit = (std::uint8_t)(data[i] - '0');
		i += 2;
		if (i < len && data[i] == '\r' && i + 1 < len && data[i + 1] == '\n')
			i += 2;
		else if (i < len && data[i] == '\n')
			i++;
		else if (i < len) {
			fault->reason = not_an_answer;
			return false;
		}
		answers[n++] = digit;
	}
	// Fewer lines are no fault: unanswered questions get 0, which no accepted digit gives.
	for (; n < questions; n++)
		answers[n] = 0;
	return true;
}
