// Reading a whole file into the caller's buffer, as the question file is.
// The name is in CP949, as sys_arguments gives it.
#include "console/files.h"
#include "console/win32/native.h"

bool sys_read_file(const char *name, unsigned char *buf, std::size_t size, std::size_t *len,
    const char **why)
{
	static WCHAR wide[MAX_PATH * 4];
	if (MultiByteToWideChar(CP949, 0, name, -1, wide, sizeof wide / sizeof wide[0]) == 0) {
		*why = system_reason(GetLastError());
		return false;
	}
	HANDLE h = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
	if (h == INVALID_HANDLE_VALUE) {
		*why = system_reason(GetLastError());
		return false;
	}
	std::size_t n = 0;
	DWORD e = 0;
	while (n < size) {
		DWORD got = 0;
		if (!ReadFile(h, buf + n, (DWORD)(size - n), &got, nullptr)) {
			e = GetLastError();
			break;
		}
		if (got == 0)
			break;
		n += got;
	}
	CloseHandle(h);
	if (e != 0) {
		*why = system_reason(e);
		return false;
	}
	*len = n;
	return true;
}
