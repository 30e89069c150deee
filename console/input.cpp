/*
 * The reads all draw on con_in and share its state; con_upper passes the end's -1 through.
 */
#include "console/input.h"

#include "console/standard.h"

int con_get_char()
{
	return stream_getc(&con_in);
}

int con_get_char_buffered()
{
	return stream_getc_buffered(&con_in);
}

int con_get_number(std::int32_t *target)
{
	return stream_get_number(&con_in, target);
}

int con_upper(int c)
{
	return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
