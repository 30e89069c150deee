// The command line's arguments in CP949, the program's code page, taken
// from the wide command line: a path in Hangul stays whole whatever code
// page the system runs on. A character CP949 lacks becomes '?'.
#include "console/process.h"
#include "console/win32/native.h"

// The C library's own reading of the wide command line, in msvcrt.dll,
// which the program already needs: the same rules of quotes and
// backslashes as the narrow arguments.
struct wide_startup {
	int new_mode;
};
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the library's name
extern "C" int __wgetmainargs(int *argc, wchar_t ***argv, wchar_t ***env, int glob,
    wide_startup *startup);

void sys_arguments(int *argc, char ***argv)
{
	// A command line holds at most 32767 characters, two bytes each here.
	static char text[32768 * 2 + 16384];
	static char *vector[16384 + 1];
	int n = 0;
	wchar_t **wide = nullptr, **env = nullptr;
	wide_startup startup = {0};
	// Wildcards expanded, as a POSIX shell does: cmd and PowerShell hand
	// "*.txt" over as it is.
	if (__wgetmainargs(&n, &wide, &env, 1, &startup) < 0 || wide == nullptr)
		return;
	std::size_t at = 0;
	int kept = 0;
	for (int i = 0; i < n && kept < 16384; i++) {
		int len = WideCharToMultiByte(CP949, 0, wide[i], -1, text + at,
		    (int)(sizeof text - at), nullptr, nullptr);
		if (len <= 0)
			break;
		vector[kept++] = text + at;
		at += (std::size_t)len;
	}
	// All of them, or the C library's own.
	if (kept != n)
		return;
	vector[kept] = nullptr;
	*argc = kept;
	*argv = vector;
}
