// The files the program touches: the one it writes, the answer file, and
// those it reads whole, the question files and the answer files marked.
#ifndef CONSOLE_FILES_H
#define CONSOLE_FILES_H

#include <cstddef>
#include <cstdint>

struct stream;

// Creates or empties the file for writing in text mode, each '\n' stored
// as CR LF. On failure, returns null and points *why at the system's
// reason.
stream *con_open_write(const char *name, const char **why);
// Creates the file for writing in text mode, new, where no file of that
// name is, readable by no one but its owner and, on POSIX, their group:
// null, with *why, when it cannot, and *taken set where a file of that
// name is there already.
stream *con_open_new(const char *name, bool *taken, const char **why);
// Adds the decimal value, then text, to the file's buffer.
void con_print_int(stream *f, std::int32_t value, const char *text);
// Writes out the file and closes it: 0, or -1 with *why when the answers
// did not all reach it.
int con_close(stream *f, const char **why);

// Reads the whole file name (a path as sys_arguments hands it over) into
// buf, at most size bytes, and its length into *len: false, with the
// system's reason in *why, where it cannot be read (a missing path, a
// directory, no permission). A file longer than size fills buf and stops
// there.
bool sys_read_file(const char *name, unsigned char *buf, std::size_t size, std::size_t *len,
    const char **why);
// The identity of the file name, a file that exists and is no directory,
// into id: one for every name of one file. False where there is none.
bool sys_file_id(const char *name, std::uint64_t id[2]);

#endif
