// The examinee's login name: the user database's entry for the real user
// ID, which the examinee cannot change as USER or LOGNAME can be.
#include <cstring>

#include <pwd.h>
#include <unistd.h>

#include "console/process.h"

std::size_t sys_login_name(char *out, std::size_t room)
{
	const passwd *pw = getpwuid(getuid());
	if (pw == nullptr || pw->pw_name == nullptr)
		return 0;
	std::size_t len = std::strlen(pw->pw_name);
	if (len >= room)
		return 0;
	std::memcpy(out, pw->pw_name, len + 1);
	return len;
}
