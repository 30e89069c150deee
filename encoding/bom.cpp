/*
 * Tells a text's mark from its first two or three bytes.
 */
#include "encoding/bom.h"

namespace {

const char utf8[] = "\xEF\xBB\xBF";

} // namespace

bom_kind bom_at(const unsigned char *s, std::size_t len, std::size_t *skip)
{
	*skip = 0;
	// The length is tested first, so a shorter text is never read past its end.
	if (len >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
		*skip = 3;
		return BOM_UTF8;
	}
	// Little-endian, as Notepad's "Unicode" saves, or big-endian.
	if (len >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF))) {
		*skip = 2;
		return BOM_UTF16;
	}
	return BOM_NONE;
}

const char *bom_utf8()
{
	return utf8;
}
