// Brings an end at one exact moment of the answer file's life, from inside
// its stream's write hook, for tests of what such an end keeps: Exam.txt
// must hold every line added before, whole and once, and the process end
// the way the first end asks. Writes Exam.txt in the current directory.
// Usage: ends_driver CASE
//   addition  an end in the middle of a line's addition (the buffer fills
//             within the line and is written out there)
//   close     an end in the middle of the final close
//   second    a second end while the first one writes the answers out
//   cut_read  (Windows) Ctrl+C while a console read waits, the read cut
//             short as Windows cuts it, while the end writes the answers
//             out: the cut read must not be taken for the end of input
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "console/diagnostics.h"
#include "console/files.h"
#include "console/input.h"
#include "console/process.h"
#include "console/stream.h"

namespace {

#ifdef _WIN32
// One end for all: the console's Ctrl+C.
constexpr int SIGHUP = 1;
#endif

enum when { NEVER, NEXT_WRITE, WRITE_IN_END, CUT_READ };
when armed = NEVER;
long (*real_write)(stream *, const unsigned char *, std::size_t);

void bring_end(int sig)
{
#ifdef _WIN32
	(void)sig;
	// The console's own end comes on a thread of its own: give it time to
	// run into whatever the main thread holds.
	GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
	Sleep(1000);
#else
	(void)std::raise(sig);
#endif
}

#ifdef _WIN32
HANDLE main_thread;

DWORD WINAPI ctrl_c_soon(void *)
{
	Sleep(500);
	GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
	return 0;
}

// Wine's console does not cut a read short at a Ctrl+C, as Windows does:
// the end, writing the answers out on its own thread, does it, and gives
// the main thread a second to take the cut read for what it is.
void cut_the_read()
{
	CancelSynchronousIo(main_thread);
	Sleep(1000);
}
#endif

// The bytes go out first, and the end comes before the stream has marked
// them written: an end that ran now would find them again.
long write_then_end(stream *s, const unsigned char *buf, std::size_t len)
{
#ifdef _WIN32
	if (armed == CUT_READ) {
		armed = NEVER;
		cut_the_read();
	}
#endif
	long n = real_write(s, buf, len);
	if (armed == NEXT_WRITE) {
		armed = NEVER;
		bring_end(SIGTERM);
	} else if (armed == WRITE_IN_END) {
		armed = NEVER;
		bring_end(SIGHUP);
	}
	return n;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2)
		return 64;
	(void)con_start("exam");
	const char *why;
	stream *f = con_open_write("Exam.txt", &why);
	if (f == nullptr) {
		con_warn("Exam.txt", why);
		return 2;
	}
	real_write = f->write;
	f->write = write_then_end;
	if (std::strcmp(argv[1], "addition") == 0) {
		// 4093 bytes: the next line's line end does not fit.
		con_print_int(f, 10, " \n");
		for (int i = 0; i < 1022; i++)
			con_print_int(f, i % 4 + 1, " \n");
		armed = NEXT_WRITE;
		con_print_int(f, 1, " \n");
	} else if (std::strcmp(argv[1], "close") == 0) {
		for (int a = 1; a <= 3; a++)
			con_print_int(f, a, " \n");
		armed = NEXT_WRITE;
		con_close(f, &why);
	} else if (std::strcmp(argv[1], "second") == 0) {
		for (int a = 1; a <= 2; a++)
			con_print_int(f, a, " \n");
		armed = WRITE_IN_END;
		bring_end(SIGTERM);
#ifdef _WIN32
	} else if (std::strcmp(argv[1], "cut_read") == 0) {
		DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
		    &main_thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
		for (int a = 1; a <= 2; a++)
			con_print_int(f, a, " \n");
		armed = CUT_READ;
		CloseHandle(CreateThread(nullptr, 0, ctrl_c_soon, nullptr, 0, nullptr));
		std::int32_t answer;
		con_get_number(&answer);
		std::fputs("a read cut short was taken for the end of input\n", stderr);
		return 3;
#endif
	} else {
		return 64;
	}
	// An end that waited for the change comes here at the latest.
#ifdef _WIN32
	Sleep(10000);
#endif
	std::fputs("the end never came\n", stderr);
	return 3;
}
