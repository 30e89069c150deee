// The console services on Windows: the wiring of the standard streams, the
// answer file, the pause. The console's text and code page, the screen,
// the window and the ends of a run have files of their own.
#include "console/process.h"
#include "console/win32/native.h"
#include "console/win32/platform.h"

static long read_handle(stream *s, unsigned char *buf, std::size_t len)
{
	DWORD n = 0;
	BOOL ok = ReadFile(handle_of(s), buf, (DWORD)len, &n, nullptr);
	// A Ctrl+C cuts a console read short. Its handler, on another thread,
	// ends the process: it must not be taken for the end of input first.
	if ((!ok || n == 0) && (s->flags & ST_CONSOLE) != 0 && end_begun(100))
		Sleep(INFINITE);
	return ok ? (long)n : -1;
}

static long write_handle(stream *s, const unsigned char *buf, std::size_t len)
{
	DWORD n = 0;
	if (!WriteFile(handle_of(s), buf, (DWORD)len, &n, nullptr))
		return -1;
	return (long)n;
}

// Every console can be shown the texts, in UTF-16 where not as held.
const char *sys_start(stream *in, stream *out, stream *err, save_hook save, const char **)
{
	catch_ends(save);
	catalogue_open();

	in->handle = (std::intptr_t)GetStdHandle(STD_INPUT_HANDLE);
	in->read = read_handle;
	if (is_console(handle_of(in)))
		in->flags |= ST_CONSOLE;

	// A console on another code page than 949 is written in UTF-16.
	bool held = console_shows_cp949();
	out->handle = (std::intptr_t)GetStdHandle(STD_OUTPUT_HANDLE);
	out->write = write_handle;
	if (is_console(handle_of(out))) {
		out->flags |= ST_UNBUF | ST_SCREEN;
		if (!held)
			out->write = write_console_wide;
	}

	err->handle = (std::intptr_t)GetStdHandle(STD_ERROR_HANDLE);
	err->write = write_handle;
	err->flags |= ST_UNBUF;
	if (is_console(handle_of(err)) && !held)
		err->write = write_console_wide;
	return nullptr;
}

// A console draws a box character two columns wide: nothing to ask.
void sys_ask_box_columns(stream *, stream *) {}

void sys_data_out(stream *data)
{
	data->handle = (std::intptr_t)GetStdHandle(STD_OUTPUT_HANDLE);
	data->write = write_handle;
}

bool sys_open_write(stream *f, const char *name, const char **why)
{
	// Others may read and write the file while it is open.
	HANDLE h = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE) {
		*why = system_reason(GetLastError());
		return false;
	}
	f->handle = (std::intptr_t)h;
	f->write = write_handle;
	return true;
}

open_new_result sys_open_new(stream *f, const char *name, const char **why)
{
	// The folder's name comes in CP949, as the arguments do; others may read
	// the file while it is open, as the instructor's marking does.
	static WCHAR wide[MAX_PATH * 4];
	if (MultiByteToWideChar(CP949, 0, name, -1, wide, sizeof wide / sizeof wide[0]) == 0) {
		*why = system_reason(GetLastError());
		return OPEN_NEW_FAILED;
	}
	HANDLE h = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
	    FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE) {
		DWORD e = GetLastError();
		*why = system_reason(e);
		return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? OPEN_NEW_TAKEN
		                                                           : OPEN_NEW_FAILED;
	}
	f->handle = (std::intptr_t)h;
	f->write = write_handle;
	return OPEN_NEW_MADE;
}

bool sys_close(stream *f, const char **why)
{
	if (CloseHandle(handle_of(f)))
		return true;
	if (why != nullptr)
		*why = system_reason(GetLastError());
	return false;
}

const char *sys_write_error()
{
	return system_reason(GetLastError());
}

void sys_sleep(unsigned ms)
{
	Sleep(ms);
}
