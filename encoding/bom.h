// The byte order mark that Notepad and other editors write at a file's
// start: read past when it says UTF-8, told apart when it says UTF-16.
#ifndef ENCODING_BOM_H
#define ENCODING_BOM_H

#include <cstddef>

enum bom_kind { BOM_NONE, BOM_UTF8, BOM_UTF16 };

// The mark s[0, len) starts with, its length in *skip (0 for none).
bom_kind bom_at(const unsigned char *s, std::size_t len, std::size_t *skip);

// The UTF-8 mark as a text, for a file that spreadsheets must take as
// UTF-8.
const char *bom_utf8();

#endif
