// The answer file: opened once, each line added whole, closed once.
#include "console/files.h"

#include "console/backend.h"
#include "console/catalogue.h"
#include "console/decimal.h"
#include "console/standard.h"

stream *con_open_write(const char *name, const char **why)
{
	if (con_file.write != nullptr) {
		*why = N_("too many open files");
		return nullptr;
	}
	sys_hold_ends();
	bool opened = sys_open_write(&con_file, name, why);
	if (opened)
		con_file_name = name;
	else
		con_file = stream{};
	sys_allow_ends();
	return opened ? &con_file : nullptr;
}

stream *con_open_new(const char *name, bool *taken, const char **why)
{
	*taken = false;
	if (con_file.write != nullptr) {
		*why = "too many open files";
		return nullptr;
	}
	sys_hold_ends();
	open_new_result r = sys_open_new(&con_file, name, why);
	if (r == OPEN_NEW_MADE)
		con_file_name = name;
	else
		con_file = stream{};
	sys_allow_ends();
	*taken = r == OPEN_NEW_TAKEN;
	return r == OPEN_NEW_MADE ? &con_file : nullptr;
}

void con_print_int(stream *f, std::int32_t value, const char *text)
{
	char digits[1 + CON_DECIMAL_MAX];
	std::int64_t v = value;
	digits[0] = '-';
	con_decimal((std::uint64_t)(v < 0 ? -v : v), digits + 1);
	// The line goes in whole or not at all, whatever end comes meanwhile.
	sys_hold_ends();
	con_put(f, v < 0 ? digits : digits + 1);
	con_put(f, text);
	sys_allow_ends();
}

int con_close(stream *f, const char **why)
{
	sys_hold_ends();
	int r = stream_flush(f);
	if (r != 0)
		*why = sys_write_error();
	// A close may report a write that failed late; the first failure is told.
	if (!sys_close(f, r == 0 ? why : nullptr))
		r = -1;
	*f = stream{};
	sys_allow_ends();
	return r;
}
