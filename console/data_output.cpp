/*
 * Data goes out through con_data, a second stream on standard output beside con_out's text, set up
 * by the first con_put_data or con_put_raw. con_flush_output answers for both.
 */
#include "console/data_output.h"

#include "console/backend.h"
#include "console/catalogue.h"
#include "console/standard.h"

// For output whose failed write was met before, its reason gone since.
static const char lost_output[] = N_("some of the output could not be written");

int con_flush_output(const char **why)
{
	// A plain | flushes con_data even when con_out has failed.
	int r = stream_flush(&con_out) | stream_flush(&con_data);
	if (r != 0)
		*why = sys_write_error();
	else if (((con_out.flags | con_data.flags) & ST_ERROR) != 0) {
		*why = lost_output;
		r = -1;
	}
	return r;
}

void con_put_data(const char *bytes, std::size_t len)
{
	if (con_data.write == nullptr) {
		sys_data_out(&con_data);
		stream_flush(&con_out);
	}
	stream_write_as_is(&con_data, bytes, len);
}

void con_put_raw(const char *bytes, std::size_t len)
{
	// Length 0 adds no bytes, but sets con_data up and flushes con_out.
	con_put_data(bytes, 0);
	con_data.flags |= ST_RAW;
	stream_write(&con_data, bytes, len);
	con_data.flags &= ~ST_RAW;
}
