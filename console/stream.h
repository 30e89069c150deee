// A stream is one buffer with a read or a write hook, in text mode:
// CR LF comes in as LF, LF goes out as CR LF, and a Ctrl+Z byte ends input.
// Nothing here touches the system; the backends supply the hooks.
#ifndef CONSOLE_STREAM_H
#define CONSOLE_STREAM_H

#include <cstddef>
#include <cstdint>

constexpr std::size_t STREAM_BUF = 4096;
constexpr int STREAM_EOF = -1;
constexpr unsigned char CTRL_Z = 0x1A;

enum : unsigned {
	ST_CONSOLE = 1u << 0, // input: a Ctrl+Z ends one line, not all input
	ST_UNBUF = 1u << 1, // output: each operation goes out before it returns
	ST_NO_MORE_INPUT = 1u << 2, // input: a Ctrl+Z came from a file or pipe
	ST_CR_HELD = 1u << 3, // input: a refill ended in CR; the next one decides
	ST_ERROR = 1u << 4, // output: a write failed and its bytes were dropped
	ST_EOF_HELD = 1u << 5, // input: an end of input came with only a held CR; it is next
	ST_SCREEN = 1u << 6, // output: a terminal's or console's screen
	ST_RAW = 1u << 7, // output: LF goes out as it is, not as CR LF
};

struct stream {
	// Each returns the bytes moved; 0 or less is end of input or failure.
	long (*read)(stream *s, unsigned char *buf, std::size_t len);
	long (*write)(stream *s, const unsigned char *buf, std::size_t len);
	std::intptr_t handle; // the backend's own
	unsigned flags;
	// Input: unread bytes are buf[pos, end). Output: pending bytes are buf[0, end).
	std::size_t pos, end;
	// One byte more than a refill, so that a held CR can stand before it.
	unsigned char buf[STREAM_BUF + 1];
};

// Input.
int stream_getc(stream *s);
// The next byte if the last refill brought it, else STREAM_EOF: no read.
int stream_getc_buffered(stream *s);
int stream_get_number(stream *s, std::int32_t *target);

// Output. stream_write returns 0 when every byte was taken, -1 when a
// write made to take them failed.
int stream_write(stream *s, const char *text, std::size_t len);
// As stream_write, with every byte as it is: a LF in a file's name stays LF.
int stream_write_as_is(stream *s, const char *bytes, std::size_t len);
int stream_flush(stream *s);

inline bool is_white(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool is_digit(int c)
{
	return c >= '0' && c <= '9';
}

#endif
