/*
 * Takes digits off lowest first, then turns them round; 0 still gives one digit.
 */
#include "console/decimal.h"

std::size_t con_decimal(std::uint64_t v, char *out)
{
	char reversed[CON_DECIMAL_MAX];
	std::size_t n = 0;
	do
		reversed[n++] = (char)('0' + v % 10);
	while ((v /= 10) != 0);
	for (std::size_t i = 0; i < n; i++)
		out[i] = reversed[n - 1 - i];
	out[n] = '\0';
	return n;
}
