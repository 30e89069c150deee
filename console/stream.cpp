#include "console/stream.h"

#include <cstring>

// Turns CR LF into LF in place and returns the length left. Unless this is
// the last data before an end, a CR at the very end is held back: it may
// yet meet its LF in the next refill.
static std::size_t fold_crlf(stream *s, unsigned char *p, std::size_t len, bool last)
{
	auto *cr = (unsigned char *)std::memchr(p, '\r', len);
	if (cr == nullptr)
		return len;
	std::size_t w = (std::size_t)(cr - p);
	for (std::size_t i = w; i < len; i++) {
		if (p[i] == '\r' && i + 1 < len && p[i + 1] == '\n')
			continue;
		p[w++] = p[i];
	}
	if (!last && p[w - 1] == '\r') {
		s->flags |= ST_CR_HELD;
		w--;
	}
	return w;
}

// Reads until there is data; false is end of input, which is not
// remembered unless a Ctrl+Z from a file or pipe said so.
static bool refill(stream *s)
{
	if ((s->flags & ST_EOF_HELD) != 0) {
		s->flags &= ~ST_EOF_HELD;
		return false;
	}
	while ((s->flags & ST_NO_MORE_INPUT) == 0) {
		unsigned char *raw = s->buf + 1;
		long n = s->read(s, raw, STREAM_BUF);
		std::size_t len = n > 0 ? (std::size_t)n : 0;
		bool cut = false;
		if (auto *z = (unsigned char *)std::memchr(raw, CTRL_Z, len)) {
			len = (std::size_t)(z - raw);
			cut = true;
			if ((s->flags & ST_CONSOLE) == 0)
				s->flags |= ST_NO_MORE_INPUT;
		}
		unsigned char *p = raw;
		bool held = (s->flags & ST_CR_HELD) != 0;
		s->flags &= ~ST_CR_HELD;
		if (held && (len == 0 || raw[0] != '\n')) {
			// The CR goes first; an end that came with nothing else follows it.
			if (len == 0 && (n <= 0 || cut))
				s->flags |= ST_EOF_HELD;
			*--p = '\r';
			len++;
		}
		len = fold_crlf(s, p, len, cut || n <= 0);
		s->pos = (std::size_t)(p - s->buf);
		s->end = s->pos + len;
		if (len > 0)
			return true;
		if (n <= 0 || cut)
			return false;
	}
	return false;
}

// Runs of blanks, such as a line padded by the examinee, go eight at a time.
static const unsigned char *skip_white(const unsigned char *p, const unsigned char *e)
{
	const std::uint64_t blanks = 0x2020202020202020u;
	while (e - p >= 8) {
		std::uint64_t w;
		std::memcpy(&w, p, 8);
		if (w != blanks)
			break;
		p += 8;
	}
	while (p < e && is_white(*p))
		p++;
	return p;
}

int stream_getc(stream *s)
{
	if (s->pos == s->end && !refill(s))
		return STREAM_EOF;
	return s->buf[s->pos++];
}

int stream_getc_buffered(stream *s)
{
	return s->pos < s->end ? s->buf[s->pos++] : STREAM_EOF;
}

// Skips white space, then takes an optional sign and decimal digits. The
// byte that ends the number stays unread. A number is stored only when
// digits came and their value fits in 32 bits.
int stream_get_number(stream *s, std::int32_t *target)
{
	for (;;) {
		if (s->pos == s->end && !refill(s))
			return 0;
		s->pos = (std::size_t)(skip_white(s->buf + s->pos, s->buf + s->end) - s->buf);
		if (s->pos < s->end)
			break;
	}

	bool neg = false;
	unsigned char c = s->buf[s->pos];
	if (c == '-' || c == '+') {
		neg = c == '-';
		s->pos++;
	}

	// Past 2^31 the value is refused whatever follows; the digits are
	// still consumed so that none of them answers the next question.
	const std::uint64_t limit = (std::uint64_t)INT32_MAX + 1;
	std::uint64_t mag = 0;
	bool digits = false;
	for (;;) {
		if (s->pos == s->end && !refill(s))
			break;
		const unsigned char *p = s->buf + s->pos, *e = s->buf + s->end;
		for (; p < e && is_digit(*p); p++) {
			digits = true;
			if (mag <= limit)
				mag = mag * 10 + (unsigned)(*p - '0');
		}
		s->pos = (std::size_t)(p - s->buf);
		if (p < e)
			break;
	}

	if (!digits || mag > limit || (!neg && mag == limit))
		return 0;
	*target = (std::int32_t)(neg ? -(std::int64_t)mag : (std::int64_t)mag);
	return 1;
}

int stream_flush(stream *s)
{
	std::size_t done = 0;
	while (done < s->end) {
		long n = s->write(s, s->buf + done, s->end - done);
		if (n <= 0) {
			// Dropped, so that a broken output never stalls the end.
			s->flags |= ST_ERROR;
			s->end = 0;
			return -1;
		}
		done += (std::size_t)n;
	}
	s->end = 0;
	return 0;
}

int stream_write(stream *s, const char *text, std::size_t len)
{
	int r = 0;
	for (std::size_t i = 0; i < len; i++) {
		if (s->end + 2 > STREAM_BUF && stream_flush(s) < 0)
			r = -1;
		if (text[i] == '\n' && (s->flags & ST_RAW) == 0)
			s->buf[s->end++] = '\r';
		s->buf[s->end++] = (unsigned char)text[i];
	}
	return r;
}

int stream_write_as_is(stream *s, const char *bytes, std::size_t len)
{
	int r = 0;
	for (std::size_t i = 0; i < len; i++) {
		if (s->end + 1 > STREAM_BUF && stream_flush(s) < 0)
			r = -1;
		s->buf[s->end++] = (unsigned char)bytes[i];
	}
	return r;
}
