// What each platform's backend provides to the portable console code.
#ifndef CONSOLE_BACKEND_H
#define CONSOLE_BACKEND_H

#include "stream.h"

// Sets the hooks and flags of the three standard streams.
void sys_start(stream *in, stream *out, stream *err);
// Opens name for writing, created or emptied; false with *why on failure.
bool sys_open_write(stream *f, const char *name, const char **why);
// Closes the file; false when the system reports a failure, with *why
// unless why is null.
bool sys_close(stream *f, const char **why);
// The system's reason for the write that just failed.
const char *sys_write_error();
// Clears the screen that out shows, if it is one.
void sys_clear(stream *out);
void sys_sleep(unsigned ms);

#endif
