// A file's name in a text of the program's or in data.
#ifndef CONSOLE_NAMES_H
#define CONSOLE_NAMES_H

#include <cstddef>

// A file's name as sys_arguments hands it over (UTF-8 on POSIX, CP949 on
// Windows), into out, which holds room bytes, '\0' ended, in UTF-8 for
// data. A byte that starts no character becomes U+FFFD. Returns the
// length; a name too long for out is cut at a whole character.
std::size_t con_name_utf8(const char *name, char *out, std::size_t room);

// The separator between a folder's name and a file's in a path.
char sys_path_separator();

#endif
