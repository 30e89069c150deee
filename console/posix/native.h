// Descriptors as the POSIX backend uses them: a stream's descriptor,
// reading and writing one so that a signal that interrupts a call does
// not end it, and the system's words for an error.
#ifndef CONSOLE_POSIX_NATIVE_H
#define CONSOLE_POSIX_NATIVE_H

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <unistd.h>

#include "console/stream.h"

inline int fd_of(const stream *s)
{
	return (int)s->handle;
}

inline long fd_read(int fd, unsigned char *buf, std::size_t len)
{
	ssize_t n;
	do
		n = read(fd, buf, len);
	while (n < 0 && errno == EINTR);
	return (long)n;
}

inline long fd_write(int fd, const unsigned char *buf, std::size_t len)
{
	ssize_t n;
	do
		n = write(fd, buf, len);
	while (n < 0 && errno == EINTR);
	return (long)n;
}

inline bool fd_write_all(int fd, const char *p, std::size_t len)
{
	while (len > 0) {
		long n = fd_write(fd, (const unsigned char *)p, len);
		if (n <= 0)
			return false;
		p += n;
		len -= (std::size_t)n;
	}
	return true;
}

// The system's words for an error, as the C locale has them. Safe in a
// signal handler where the C library has such a lookup.
inline const char *system_reason(int e)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
	if (const char *text = strerrordesc_np(e))
		return text;
#endif
	return strerror(e);
}

// A stream's hooks on its descriptor, as they are.
inline long read_fd(stream *s, unsigned char *buf, std::size_t len)
{
	return fd_read(fd_of(s), buf, len);
}

inline long write_fd(stream *s, const unsigned char *buf, std::size_t len)
{
	return fd_write(fd_of(s), buf, len);
}

#endif
