// A file's identity, so that one file named twice, under two names or one,
// is known as one.
#include <sys/stat.h>

#include "console/files.h"

bool sys_file_id(const char *name, std::uint64_t id[2])
{
	struct stat st;
	if (stat(name, &st) != 0 || S_ISDIR(st.st_mode))
		return false;
	id[0] = (std::uint64_t)st.st_dev;
	id[1] = (std::uint64_t)st.st_ino;
	return true;
}
