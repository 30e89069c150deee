// What each platform's backend provides to the portable console code.
#ifndef CONSOLE_BACKEND_H
#define CONSOLE_BACKEND_H

#include "console/stream.h"

// Saves the answers, writing out and closing their file, at an end the
// system brings: false, once it has said why, when its lines did not all
// reach it.
using save_hook = bool (*)();

// Sets the hooks and flags of the three standard streams, and makes the
// ends that the examinee or the system causes (an interrupt, a hang-up, a
// termination, a closed console) call save first. Null, or why standard
// output is a terminal that cannot be shown the texts, with *what naming
// its character set.
const char *sys_start(stream *in, stream *out, stream *err, save_hook save, const char **what);
// Asks the terminal how wide it draws a box character, where it can say,
// so that the texts then shown on out fit; in then hands over what was
// typed meanwhile. Only the quiz's screens need it, so it is asked by them.
void sys_ask_box_columns(stream *in, stream *out);
// Between these two such an end waits, so that it finds the answer file's
// stream between changes: whole lines, each written once. They nest.
void sys_hold_ends();
void sys_allow_ends();
// Opens name for writing, created or emptied; false with *why on failure.
bool sys_open_write(stream *f, const char *name, const char **why);
// Creates name for writing, new, where no file of that name is: never
// opened over one, and with no permission for others (on POSIX 0640 at
// most, so that the instructor's group reads it).
enum open_new_result { OPEN_NEW_MADE, OPEN_NEW_TAKEN, OPEN_NEW_FAILED };
open_new_result sys_open_new(stream *f, const char *name, const char **why);
// Closes the file; false when the system reports a failure, with *why
// unless why is null.
bool sys_close(stream *f, const char **why);
// The system's reason for the write that just failed.
const char *sys_write_error();
// The width of the screen that out shows, in the columns in which a line
// and its line end fit, as it is now; 0 for a file, a pipe or a width not
// known.
int sys_screen_width(stream *out);
// Clears the screen that out shows, if it is one.
void sys_clear(stream *out);
// True when in and out are a console window of the program's own, which
// closes as the program ends.
bool sys_window_closes(stream *in, stream *out);
// Waits for Enter on in; what was typed before it does not count.
void sys_wait_for_enter(stream *in);
// The stream that writes standard output's bytes as they are.
void sys_data_out(stream *data);
// The catalogue, which sys_start opens: msgid's translation, or msgid
// itself; the form for the count n.
const char *sys_text(const char *msgid);
const char *sys_text_plural(const char *one, const char *many, unsigned long n);
// Standard output's stream as it writes the instructor's texts.
void sys_report_out(stream *out);
// Whether the instructor's texts are held in UTF-8 (else in CP949).
extern const bool sys_report_utf8;
// Decodes a file's name as the arguments hand it over into out, which holds
// room code points; the count. A byte that is no character gives U+FFFD.
std::size_t sys_name_decode(const char *name, std::uint32_t *out, std::size_t room);

#endif
