// The console services on a POSIX system: the wiring of the standard
// streams, the answer file, the pause, when the width question is asked.
// The terminal's character set, the question itself, the screen, the
// window and the ends of a run have files of their own.
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include "console/catalogue.h"
#include "console/posix/native.h"
#include "console/posix/platform.h"
#include "console/process.h"
#include "exits.h"

// Where the C library lacks the converter: its Fedora, RHEL and Rocky Linux
// package, which a minimal system leaves out.
static const char no_converter[] = N_("the C library has no converter from CP949 to this "
                                      "terminal's set: install its converters (glibc-gconv-extra "
                                      "on Fedora, RHEL and Rocky Linux)");

// The terminal's set, as sys_start found it, for the width question.
static bool converted, korean;

const char *sys_start(stream *in, stream *out, stream *err, save_hook save, const char **what)
{
	const char *unshown = nullptr;
	// A closed 0, 1 or 2 would be handed to the answer file, which would
	// then take the screen's text: the answers could not be kept.
	for (int fd = 0; fd <= 2; fd++)
		if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) != fd)
			_exit(exit_status(false, 0));
	catch_ends(save);
	// The locale's messages and character set for the instructor's texts.
	(void)setlocale(LC_ALL, "");
	catalogue_open();

	in->handle = 0;
	in->read = read_fd;
	if (isatty(0))
		in->flags |= ST_CONSOLE;

	out->handle = 1;
	out->write = write_fd;
	if (isatty(1)) {
		out->flags |= ST_UNBUF | ST_SCREEN;
		// Shown as the terminal's character set needs.
		const char *set = nullptr;
		converted = charset_open(&korean, &set);
		// A Korean set takes the texts as held; any other would show
		// them as bytes no one can read.
		if (!converted && !korean) {
			*what = set;
			unshown = no_converter;
		}
		if (converted)
			out->write = charset_writer(korean, 0);
	}

	err->handle = 2;
	err->flags |= ST_UNBUF;
	sys_report_out(err);
	return unshown;
}

// Where the terminal can say how wide it draws a box character, it is
// asked, and standard input then goes through the question's reader, which
// hands over what was typed meanwhile.
void sys_ask_box_columns(stream *in, stream *out)
{
	width_question q;
	if ((out->flags & ST_SCREEN) == 0 || !width_question_possible(converted, &q))
		return;
	int box_columns = width_question_ask(q);
	in->read = read_after_question;
	out->write = charset_writer(korean, box_columns);
}

void sys_data_out(stream *data)
{
	data->handle = 1;
	data->write = write_fd;
}

bool sys_open_write(stream *f, const char *name, const char **why)
{
	int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
	if (fd < 0) {
		*why = system_reason(errno);
		return false;
	}
	f->handle = fd;
	f->write = write_fd;
	return true;
}

open_new_result sys_open_new(stream *f, const char *name, const char **why)
{
	int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0640);
	if (fd < 0) {
		*why = system_reason(errno);
		return errno == EEXIST ? OPEN_NEW_TAKEN : OPEN_NEW_FAILED;
	}
	f->handle = fd;
	f->write = write_fd;
	return OPEN_NEW_MADE;
}

bool sys_close(stream *f, const char **why)
{
	if (close(fd_of(f)) == 0)
		return true;
	if (why != nullptr)
		*why = system_reason(errno);
	return false;
}

const char *sys_write_error()
{
	return system_reason(errno);
}

void sys_sleep(unsigned ms)
{
	timespec left = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
	while (nanosleep(&left, &left) < 0 && errno == EINTR)
		;
}
