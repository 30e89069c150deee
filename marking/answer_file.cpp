#include "marking/answer_file.h"

#include "encoding/bom.h"
#include "marking/texts.h"

namespace {

// The end of the line that starts at i: the index of its LF, or len.
std::size_t line_end(const unsigned char *data, std::size_t len, std::size_t i)
{
	while (i < len && data[i] != '\n')
		i++;
	return i;
}

// Whether data[i, len) is nothing but empty lines, as an editor leaves at
// the end: LF, or CR LF.
bool only_empty_lines(const unsigned char *data, std::size_t len, std::size_t i)
{
	for (; i < len; i++)
		if (data[i] != '\n' && !(data[i] == '\r' && i + 1 < len && data[i + 1] == '\n'))
			return false;
	return true;
}

} // namespace

bool answer_file_parse(const unsigned char *data, std::size_t len, std::size_t questions,
    const std::uint8_t *choices, std::uint8_t *answers, answer_fault *fault)
{
	std::size_t n = 0, i = 0;
	// Notepad's mark of UTF-8 is read past; any other stays, and is no answer.
	if (bom_at(data, len, &i) != BOM_UTF8)
		i = 0;
	while (i < len) {
		fault->line = n + 1;
		if (only_empty_lines(data, len, i)) {
			std::size_t empty = 0;
			for (; i < len; i++)
				empty += data[i] == '\n';
			if (empty > ANSWER_FILE_EMPTY_LINES) {
				fault->line = n + ANSWER_FILE_EMPTY_LINES + 1;
				fault->reason = answers_too_long;
				return false;
			}
			break;
		}
		if (n == questions) {
			fault->reason = too_many_answers;
			return false;
		}
		// The digit, a blank or none, then CR LF, LF or the end of the data.
		std::size_t end = line_end(data, len, i);
		std::size_t stop = end < len && end > i && data[end - 1] == '\r' ? end - 1 : end;
		if (stop - i < 1 || stop - i > 2 || data[i] < '1' || data[i] > '0' + choices[n] ||
		    (stop - i == 2 && data[i + 1] != ' ')) {
			fault->reason = not_an_answer[choices[n]];
			return false;
		}
		answers[n++] = (std::uint8_t)(data[i] - '0');
		i = end < len ? end + 1 : len;
	}
	// The reader stops at the room, which no answer file fills.
	if (len >= answer_file_room(questions)) {
		fault->line = n + 1;
		fault->reason = answers_too_long;
		return false;
	}
	for (; n < questions; n++)
		answers[n] = 0;
	return true;
}
