// The screen of a terminal: how wide it is, and clearing it the way its
// terminfo entry says, as clear(1) does.
#include <sys/ioctl.h>

#include "console/backend.h"
#include "console/posix/native.h"
#include "console/posix/terminfo.h"

int sys_screen_width(stream *out)
{
	winsize ws = {};
	if ((out->flags & ST_SCREEN) == 0 || ioctl(fd_of(out), TIOCGWINSZ, &ws) != 0)
		return 0;
	return ws.ws_col;
}

void sys_clear(stream *out)
{
	if ((out->flags & ST_SCREEN) == 0)
		return;
	std::size_t len;
	const char *seq = terminfo_clear(fd_of(out), &len);
	fd_write_all(fd_of(out), seq, len);
}
