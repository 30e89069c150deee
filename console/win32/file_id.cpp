// A file's identity, so that one file named twice, under two names or one,
// is known as one. The name is in CP949, as sys_arguments gives it.
#include "console/files.h"
#include "console/win32/native.h"

bool sys_file_id(const char *name, std::uint64_t id[2])
{
	static WCHAR wide[MAX_PATH * 4];
	if (MultiByteToWideChar(CP949, 0, name, -1, wide, sizeof wide / sizeof wide[0]) == 0)
		return false;
	HANDLE h = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
	    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE)
		return false;
	BY_HANDLE_FILE_INFORMATION info;
	bool known = GetFileInformationByHandle(h, &info) != 0 &&
	    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
	CloseHandle(h);
	if (!known)
		return false;
	id[0] = info.dwVolumeSerialNumber;
	id[1] = (std::uint64_t)info.nFileIndexHigh << 32 | info.nFileIndexLow;
	return true;
}
