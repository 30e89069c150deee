#include "console/posix/cursor_report.h"

namespace {

// A report holds its row and its column in 1 to REPORT_DIGITS digits each:
// up to 9999 rows or columns, more than a screen has.
constexpr std::size_t REPORT_DIGITS = 4;
// The terminal's other replies ending in 'R' are held to the same digits,
// so that what could be a report, one digit over or with a private mark,
// is the terminal's too, while a longer run stays the examinee's typing.
constexpr std::size_t REPLY_PARAMETERS = 2 * REPORT_DIGITS + 2;

} // namespace

std::size_t cursor_report_len(const unsigned char *p, std::size_t n, cursor_place *at)
{
	if (n < 2 || p[0] != '\033' || p[1] != '[')
		return 0;
	static const unsigned char ends[] = {';', 'R'};
	int got[2];
	std::size_t i = 2;
	for (int k = 0; k < 2; k++) {
		std::size_t first = i;
		for (got[k] = 0; i < n && i - first < REPORT_DIGITS && p[i] >= '0' && p[i] <= '9';
		     i++)
			got[k] = got[k] * 10 + (p[i] - '0');
		if (i == first || i == n || p[i++] != ends[k])
			return 0;
	}
	*at = {got[0], got[1]};
	return i;
}

std::size_t terminal_reply_len(const unsigned char *p, std::size_t n)
{
	std::size_t i = n > 0 && p[0] == 0x9b ? 1 : n > 1 && p[0] == '\033' && p[1] == '[' ? 2 : 0;
	if (i == 0)
		return 0;
	for (std::size_t first = i; i < n && i - first <= REPLY_PARAMETERS; i++)
		if (p[i] == 'R')
			return i + 1;
		else if (p[i] < 0x30 || p[i] > 0x3f)
			return 0;
	return 0;
}
