// Reading a whole file into the caller's buffer, as the question file is.
#include <fcntl.h>
#include <sys/stat.h>

#include "console/files.h"
#include "console/posix/native.h"

bool sys_read_file(const char *name, unsigned char *buf, std::size_t size, std::size_t *len,
    const char **why)
{
	int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
	if (fd < 0) {
		*why = system_reason(errno);
		return false;
	}
	// A directory opens, and some systems read it.
	struct stat st;
	int e = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
	std::size_t n = 0;
	while (e == 0 && n < size) {
		long got = fd_read(fd, buf + n, size - n);
		if (got < 0)
			e = errno;
		if (got <= 0)
			break;
		n += (std::size_t)got;
	}
	(void)close(fd);
	if (e != 0) {
		*why = system_reason(e);
		return false;
	}
	*len = n;
	return true;
}
