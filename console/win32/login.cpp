// The examinee's login name: the account the system runs the program as,
// which the examinee cannot change as USERNAME can be, in CP949.
#include "console/process.h"
#include "console/win32/native.h"

std::size_t sys_login_name(char *out, std::size_t room)
{
	WCHAR wide[257];
	DWORD n = sizeof wide / sizeof wide[0];
	if (!GetUserNameW(wide, &n))
		return 0;
	BOOL lost = FALSE;
	int len = WideCharToMultiByte(CP949, 0, wide, -1, out, (int)room, nullptr, &lost);
	// A name that CP949 cannot write names no file of its own.
	if (len <= 1 || lost)
		return 0;
	return (std::size_t)len - 1;
}
