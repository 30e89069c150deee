// What the examinee types while the width question is awaited, kept for
// the reader read by read as the terminal handed it over, and the answers
// taken out of the input whenever they come, in time or late.
#ifndef CONSOLE_TYPED_AHEAD_H
#define CONSOLE_TYPED_AHEAD_H

#include <cstddef>

#include "console/posix/cursor_report.h"

// Empties the queue; the two answers are owed from now on.
void ahead_start();
// Whether another read can be queued.
bool ahead_has_room();
// Queues one read of in_fd, which poll found ready with revents, the
// answers and the terminal's other replies taken out; false after a
// hang-up, where nothing comes and no answer is owed any more.
bool ahead_queue_read(int in_fd, short revents);
// How many answers have not come.
int ahead_reports_owed();
// Where the answer that came k-th (0 or 1) said the cursor was.
cursor_place ahead_report(int k);
// Reads the terminal: what was queued, read by read, then fd itself,
// without the answers that come late.
long ahead_read(int fd, unsigned char *buf, std::size_t len);

#endif
