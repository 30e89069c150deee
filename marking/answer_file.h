// An answer file as the quiz writes it, read back from its bytes: one line
// a question, the digit 1 to its count of choices, a blank and CR LF. What an editor or a mail
// client leaves is taken too: the digit without its blank, LF alone, a last
// line without its end, empty lines at the end, a UTF-8 mark at the start.
#ifndef MARKING_ANSWER_FILE_H
#define MARKING_ANSWER_FILE_H

#include <cstddef>
#include <cstdint>

// The empty lines an answer file may end in, LF or CR LF each; the texts
// name the number.
constexpr std::size_t ANSWER_FILE_EMPTY_LINES = 32;

// The bytes read of an answer file of n questions: the UTF-8 mark, each
// answer's line, the empty lines at the end and one more, CR LF each, and
// a byte, so that every fault of a longer file is within them, at its line.
constexpr std::size_t answer_file_room(std::size_t questions) noexcept
{
	return 3 + 4 * questions + 2 * (ANSWER_FILE_EMPTY_LINES + 1) + 1;
}

struct answer_fault {
	std::size_t line; // from 1
	const char *reason;
};

// Parses data[0, len) for a key of `questions` questions, whose counts of
// choices (2 to 5) are choices[0, questions), into answers[0, questions):
// 1 to that count, or 0 where the file ends before that question (a quiz
// that ended early). False with *fault for a file that is no answer file.
bool answer_file_parse(const unsigned char *data, std::size_t len, std::size_t questions,
    const std::uint8_t *choices, std::uint8_t *answers, answer_fault *fault);

#endif
