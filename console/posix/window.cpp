// The window: a terminal outlives the program that runs in it, so an end
// never waits for it to be read.
#include "console/backend.h"

bool sys_window_closes(stream *, stream *)
{
	return false;
}

void sys_wait_for_enter(stream *) {}
