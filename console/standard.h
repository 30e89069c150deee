// The standard streams and the one file the program writes, shared by
// the console's files: con_start sets them up (process.cpp).
#ifndef CONSOLE_STANDARD_H
#define CONSOLE_STANDARD_H

#include <cstring>

#include "console/stream.h"

// Standard input, output and error, the answer file, and standard
// output's bytes as they are, for data.
extern stream con_in, con_out, con_err, con_file, con_data;
// The answer file's name, while it is open.
extern const char *con_file_name;
// The program's name, which begins each warning.
extern const char *con_program;

inline int con_put(stream *s, const char *text)
{
	return stream_write(s, text, std::strlen(text));
}

inline void con_flush_if_unbuffered(stream *s)
{
	if (s->flags & ST_UNBUF)
		stream_flush(s);
}

#endif
