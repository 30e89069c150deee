// The console services on a POSIX system: descriptors, files, the screen.
// The terminal's character set, the width question and the ends of a run
// have files of their own.
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console.h"
#include "fd.h"
#include "posix.h"
#include "terminfo.h"

static long read_fd(stream *s, unsigned char *buf, std::size_t len)
{
	return fd_read(fd_of(s), buf, len);
}

long write_fd(stream *s, const unsigned char *buf, std::size_t len)
{
	return fd_write(fd_of(s), buf, len);
}

// The system's words for an error, as the C locale has them. Safe in a
// signal handler where the C library has such a lookup.
static const char *reason(int e)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
	if (const char *text = strerrordesc_np(e))
		return text;
#endif
	return strerror(e);
}

void sys_start(stream *in, stream *out, stream *err, write_out_hook write_out)
{
	// A closed 0, 1 or 2 would be handed to the answer file, which would
	// then take the screen's text.
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) != fd)
			_exit(2);
	catch_ends(write_out);

	in->handle = 0;
	in->read = read_fd;
	if (isatty(0))
		in->flags |= ST_CONSOLE;

	out->handle = 1;
	out->write = write_fd;
	if (isatty(1)) {
		out->flags |= ST_UNBUF;
		out->write = terminal_writer(in);
	}

	err->handle = 2;
	err->write = write_fd;
	err->flags |= ST_UNBUF;
}

bool sys_open_write(stream *f, const char *name, const char **why)
{
	int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
	if (fd < 0) {
		*why = reason(errno);
		return false;
	}
	f->handle = fd;
	f->write = write_fd;
	return true;
}

bool sys_close(stream *f, const char **why)
{
	if (close(fd_of(f)) == 0)
		return true;
	if (why != nullptr)
		*why = reason(errno);
	return false;
}

const char *sys_write_error()
{
	return reason(errno);
}

int sys_columns(stream *out)
{
	winsize ws = {};
	if (!isatty(fd_of(out)) || ioctl(fd_of(out), TIOCGWINSZ, &ws) != 0)
		return 0;
	return ws.ws_col;
}

void sys_clear(stream *out)
{
	if (!isatty(fd_of(out)))
		return;
	std::size_t len;
	const char *seq = terminfo_clear(fd_of(out), &len);
	fd_write_all(fd_of(out), seq, len);
}

void sys_sleep(unsigned ms)
{
	timespec left = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
	while (nanosleep(&left, &left) < 0 && errno == EINTR)
		;
}

// A terminal outlives the program that runs in it.
bool sys_window_closes(stream *, stream *)
{
	return false;
}

void sys_wait_for_enter(stream *) {}
