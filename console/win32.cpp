// The console services on Windows: handles, the console, the command
// interpreter.
#include <cstdio>
#include <cstring>

#include <windows.h>

#include "backend.h"
#include "console.h"
#include "display.h"

static const UINT CP949 = 949;

static HANDLE handle_of(const stream *s)
{
	// NOLINTNEXTLINE(performance-no-int-to-ptr): the stream keeps it as an integer
	return (HANDLE)s->handle;
}

// The ends that the console brings: Ctrl+C, Ctrl+Break, the window closed,
// the user logging off, the system shutting down. Each runs on a thread of
// its own, writes out the answers, and ends the process as an interrupted
// console program ends.
static CRITICAL_SECTION ends_lock;
static HANDLE ending; // set once such an end has begun
static write_out_hook end_write_out;
static const UINT STATUS_INTERRUPTED = 0xC000013A; // STATUS_CONTROL_C_EXIT

void sys_hold_ends()
{
	EnterCriticalSection(&ends_lock);
}

void sys_allow_ends()
{
	LeaveCriticalSection(&ends_lock);
}

static BOOL WINAPI on_end(DWORD event)
{
	switch (event) {
	case CTRL_C_EVENT:
	case CTRL_BREAK_EVENT:
	case CTRL_CLOSE_EVENT:
	case CTRL_LOGOFF_EVENT:
	case CTRL_SHUTDOWN_EVENT: break;
	default: return FALSE;
	}
	SetEvent(ending);
	// Waits while the main thread adds or writes a line, then keeps the
	// lock to the end, so that the main thread changes nothing more.
	sys_hold_ends();
	UINT status = end_write_out() ? STATUS_INTERRUPTED : CON_EXIT_LOST;
	// At once: no exit routine may write what the main thread left half done.
	TerminateProcess(GetCurrentProcess(), status);
	return TRUE;
}

static void catch_ends(write_out_hook write_out)
{
	InitializeCriticalSection(&ends_lock);
	ending = CreateEventA(nullptr, TRUE, FALSE, nullptr);
	end_write_out = write_out;
	SetConsoleCtrlHandler(on_end, TRUE);
}

static long read_handle(stream *s, unsigned char *buf, std::size_t len)
{
	DWORD n = 0;
	BOOL ok = ReadFile(handle_of(s), buf, (DWORD)len, &n, nullptr);
	// A Ctrl+C cuts a console read short. Its handler, on another thread,
	// ends the process: it must not be taken for the end of input first.
	if ((!ok || n == 0) && (s->flags & ST_CONSOLE) != 0 &&
	    WaitForSingleObject(ending, 100) == WAIT_OBJECT_0)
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

static std::uint32_t decode_cp949(unsigned char lead, unsigned char trail)
{
	char in[2] = {(char)lead, (char)trail};
	WCHAR out[2];
	return MultiByteToWideChar(CP949, MB_ERR_INVALID_CHARS, in, 2, out, 2) == 1 ? out[0] : 0;
}

// A console on another code page is written in UTF-16, so that it shows
// the Korean and the box whatever its code page; the code page stays.
static long write_console_wide(stream *s, const unsigned char *buf, std::size_t len)
{
	static std::uint32_t codes[STREAM_BUF];
	static WCHAR wide[STREAM_BUF];
	std::size_t n = display_decode(buf, len, codes, decode_cp949, display_columns);
	for (std::size_t i = 0; i < n; i++)
		wide[i] = (WCHAR)codes[i];
	for (std::size_t at = 0; at < n;) {
		DWORD done = 0;
		if (!WriteConsoleW(handle_of(s), wide + at, (DWORD)(n - at), &done, nullptr) ||
		    done == 0)
			return -1;
		at += done;
	}
	return (long)len;
}

static bool is_console(HANDLE h)
{
	DWORD mode;
	return GetConsoleMode(h, &mode) != 0;
}

static void start_output(stream *s, DWORD which)
{
	s->handle = (std::intptr_t)GetStdHandle(which);
	s->write = write_handle;
	if (is_console(handle_of(s))) {
		s->flags |= ST_UNBUF;
		if (GetConsoleOutputCP() != CP949)
			s->write = write_console_wide;
	}
}

void sys_start(stream *in, stream *out, stream *err, write_out_hook write_out)
{
	catch_ends(write_out);
	in->handle = (std::intptr_t)GetStdHandle(STD_INPUT_HANDLE);
	in->read = read_handle;
	if (is_console(handle_of(in)))
		in->flags |= ST_CONSOLE;
	start_output(out, STD_OUTPUT_HANDLE);
	start_output(err, STD_ERROR_HANDLE);
	err->flags |= ST_UNBUF;
}

// The system's words for an error, in CP949 like every other text.
static const char *reason(DWORD code)
{
	static WCHAR wide[512];
	static char text[1024];
	DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
	    nullptr, code, 0, wide, sizeof wide / sizeof wide[0], nullptr);
	while (n > 0 &&
	    (wide[n - 1] == L'\r' || wide[n - 1] == L'\n' || wide[n - 1] == L' ' ||
	        wide[n - 1] == L'.'))
		n--;
	int m = n > 0
	    ? WideCharToMultiByte(CP949, 0, wide, (int)n, text, sizeof text - 1, nullptr, nullptr)
	    : 0;
	if (m <= 0)
		(void)std::snprintf(text, sizeof text, "error %lu", (unsigned long)code);
	else
		text[m] = '\0';
	return text;
}

bool sys_open_write(stream *f, const char *name, const char **why)
{
	// Others may read and write the file while it is open.
	HANDLE h = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE) {
		*why = reason(GetLastError());
		return false;
	}
	f->handle = (std::intptr_t)h;
	f->write = write_handle;
	return true;
}

bool sys_close(stream *f, const char **why)
{
	if (CloseHandle(handle_of(f)))
		return true;
	if (why != nullptr)
		*why = reason(GetLastError());
	return false;
}

const char *sys_write_error()
{
	return reason(GetLastError());
}

enum start_result { STARTED, NOT_THERE, FAILED };

// Runs "interpreter /c cls" on the program's console, current directory
// and environment, and waits for it.
static start_result run_cls(const char *interpreter)
{
	static char line[MAX_PATH * 2 + 16];
	if (std::snprintf(line, sizeof line, "%s /c cls", interpreter) >= (int)sizeof line)
		return NOT_THERE;
	STARTUPINFOA si = {};
	si.cb = sizeof si;
	si.dwFlags = STARTF_USESTDHANDLES;
	si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
	si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
	si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
	PROCESS_INFORMATION pi;
	if (!CreateProcessA(interpreter, line, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
	        &pi)) {
		DWORD e = GetLastError();
		return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ||
		        e == ERROR_ACCESS_DENIED
		    ? NOT_THERE
		    : FAILED;
	}
	WaitForSingleObject(pi.hProcess, INFINITE);
	CloseHandle(pi.hThread);
	CloseHandle(pi.hProcess);
	return STARTED;
}

int sys_columns(stream *out)
{
	CONSOLE_SCREEN_BUFFER_INFO info;
	if (!GetConsoleScreenBufferInfo(handle_of(out), &info) || info.dwSize.X < 2)
		return 0;
	// A console moves to the next line as soon as its last column is
	// written, so a line that filled it would leave an empty one after it.
	return info.dwSize.X - 1;
}

void sys_clear(stream *)
{
	static char comspec[MAX_PATH], found[MAX_PATH], path[32768];
	DWORD n = GetEnvironmentVariableA("COMSPEC", comspec, sizeof comspec);
	if (n > 0 && n < sizeof comspec && run_cls(comspec) != NOT_THERE)
		return;
	// The fallback never looks in the current directory, where anyone
	// who can leave an Exam.txt could leave a cmd.exe.
	UINT m = GetSystemDirectoryA(found, sizeof found);
	if (m > 0 && m + sizeof "\\cmd.exe" <= sizeof found) {
		std::memcpy(found + m, "\\cmd.exe", sizeof "\\cmd.exe");
		if (run_cls(found) != NOT_THERE)
			return;
	}
	n = GetEnvironmentVariableA("PATH", path, sizeof path);
	if (n > 0 && n < sizeof path &&
	    SearchPathA(path, "cmd.exe", nullptr, sizeof found, found, nullptr) > 0)
		run_cls(found);
}

void sys_sleep(unsigned ms)
{
	Sleep(ms);
}

// Started from Explorer, a shortcut or the Run box, the program is the only
// one on a console whose window it brought; cmd.exe, PowerShell and
// Windows Terminal stay on theirs, and Wine's console on a Unix terminal
// has no visible window.
bool sys_window_closes(stream *in, stream *out)
{
	DWORD ids[2];
	HWND window = GetConsoleWindow();
	if ((in->flags & ST_CONSOLE) == 0 || !is_console(handle_of(out)) || window == nullptr ||
	    GetConsoleProcessList(ids, 2) != 1)
		return false;
	// From user32, which the program needs only here.
	HMODULE user32 = LoadLibraryA("user32.dll");
	auto visible = (BOOL(WINAPI *)(HWND))(
	    user32 != nullptr ? (void *)GetProcAddress(user32, "IsWindowVisible") : nullptr);
	return visible != nullptr && visible(window);
}

void sys_wait_for_enter(stream *in)
{
	FlushConsoleInputBuffer(handle_of(in));
	// The console hands a line over at Enter.
	static char line[256];
	DWORD n;
	while (ReadFile(handle_of(in), line, sizeof line, &n, nullptr) && n > 0 &&
	    std::memchr(line, '\n', n) == nullptr)
		;
}
