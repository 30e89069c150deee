// The process: the standard streams set up at its start, and its end,
// which writes out every stream and saves the answers.
#include "console/process.h"

#include <cstdlib>

#include "console/backend.h"
#include "console/diagnostics.h"
#include "console/files.h"
#include "console/screen.h"
#include "console/standard.h"
#include "exits.h"

stream con_in, con_out, con_err, con_file, con_data;
const char *con_file_name;
const char *con_program;
static const char *keep_prompt;

static void flush_all()
{
	// The answers first: a stalled terminal must not keep them back.
	sys_hold_ends();
	stream_flush(&con_file);
	sys_allow_ends();
	stream_flush(&con_out);
	stream_flush(&con_data);
	stream_flush(&con_err);
}

// Writes out and closes the answer file if it is open; false, once it has
// said why, when its lines did not all reach it. Run at every end, those
// the system brings included, so it uses only the streams' own hooks.
static bool save_answers()
{
	const char *why;
	sys_hold_ends();
	bool kept = con_file.write == nullptr || con_close(&con_file, &why) == 0;
	if (!kept)
		con_warn(con_file_name, why);
	sys_allow_ends();
	return kept;
}

bool con_start(const char *program)
{
	con_program = program;
	const char *set = nullptr;
	const char *unshown = sys_start(&con_in, &con_out, &con_err, save_answers, &set);
	// The first of the 32 that every C library takes.
	(void)std::atexit(flush_all);
	if (unshown != nullptr) {
		con_warn(set, unshown);
		return false;
	}
	return true;
}

void con_keep_window(const char *prompt)
{
	keep_prompt = prompt;
}

void con_exit(int status)
{
	// Answers that cannot be written outrank whatever ended the quiz.
	int s = exit_status(save_answers(), status);
	if (s != 0 && keep_prompt != nullptr && sys_window_closes(&con_in, &con_out)) {
		con_put_line(keep_prompt);
		sys_wait_for_enter(&con_in);
	}
	std::exit(s);
}
