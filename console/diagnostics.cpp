/*
 * Puts each message together on con_err piece by piece, then flushes it if the stream is
 * unbuffered. The warnings hold off the system's ends meanwhile, so that none falls between two
 * pieces; con_put_error writes its text alone, with neither name nor hold.
 */
#include "console/diagnostics.h"

#include "console/backend.h"
#include "console/catalogue.h"
#include "console/decimal.h"
#include "console/standard.h"

void con_put_error(const char *text)
{
	con_put(&con_err, text);
	con_flush_if_unbuffered(&con_err);
}

// "program: what: why", or "program: what:line: why" with a line.
static void warn(const char *what, const char *line, const char *why)
{
	sys_hold_ends();
	con_put(&con_err, con_program);
	con_put(&con_err, ": ");
	// A file's name as it is, a line feed in it too.
	stream_write_as_is(&con_err, what, std::strlen(what));
	if (line != nullptr) {
		con_put(&con_err, ":");
		con_put(&con_err, line);
	}
	con_put(&con_err, ": ");
	// Looked up here, so callers pass the untranslated text.
	con_put(&con_err, con_text(why));
	con_put(&con_err, "\n");
	con_flush_if_unbuffered(&con_err);
	sys_allow_ends();
}

void con_warn_sentence(const char *said)
{
	sys_hold_ends();
	con_put(&con_err, con_program);
	con_put(&con_err, ": ");
	con_put(&con_err, said);
	con_put(&con_err, "\n");
	con_flush_if_unbuffered(&con_err);
	sys_allow_ends();
}

void con_warn(const char *what, const char *why)
{
	warn(what, nullptr, why);
}

void con_warn_at(const char *what, std::size_t line, const char *why)
{
	if (line == 0) {
		warn(what, nullptr, why);
		return;
	}
	// Room for the 20 digits of the largest 64-bit value and the NUL.
	char digits[CON_DECIMAL_MAX];
	con_decimal(line, digits);
	warn(what, digits, why);
}
