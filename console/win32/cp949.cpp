// Between Unicode and CP949, through the system's own code page 949.
#include "console/backend.h"
#include "console/win32/native.h"

std::uint32_t sys_cp949_decode(unsigned char lead, unsigned char trail)
{
	char in[2] = {(char)lead, (char)trail};
	WCHAR out[2];
	return MultiByteToWideChar(CP949, MB_ERR_INVALID_CHARS, in, 2, out, 2) == 1 ? out[0] : 0;
}

std::size_t sys_cp949_encode(std::uint32_t c, unsigned char out[2])
{
	// CP949 holds nothing beyond the first plane.
	if (c == 0 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
		return 0;
	WCHAR in = (WCHAR)c;
	char got[4];
	BOOL defaulted = FALSE;
	int n = WideCharToMultiByte(CP949, WC_NO_BEST_FIT_CHARS, &in, 1, got, sizeof got, nullptr,
	    &defaulted);
	if (n <= 0 || n > 2 || defaulted)
		return 0;
	out[0] = (unsigned char)got[0];
	out[1] = n == 2 ? (unsigned char)got[1] : 0;
	return (std::size_t)n;
}
