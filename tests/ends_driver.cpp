// Brings an end at one exact moment of the answer file's life, from inside
// its stream's write hook, for tests of what such an end keeps: Exam.txt
// must hold every line added before, whole and once, and the process end
// the way the first end asks. Writes Exam.txt in the current directory.
// Usage: ends_driver CASE
//   addition  an end in the middle of a line's addition (the buffer fills
//             within the line and is written out there)
//   close     an end in the middle of the final close
//   second    a second end while the first one writes the answers out
#include <csignal>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "console/console.h"
#include "console/stream.h"

namespace {

#ifdef _WIN32
// One end for all: the console's Ctrl+C.
constexpr int SIGHUP = 1;
#endif

enum when { NEVER, NEXT_WRITE, WRITE_IN_END };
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

// The bytes go out first, and the end comes before the stream has marked
// them written: an end that ran now would find them again.
long write_then_end(stream *s, const unsigned char *buf, std::size_t len)
{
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
	con_start("exam");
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
