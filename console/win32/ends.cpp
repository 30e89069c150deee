// The ends that the console brings: Ctrl+C, Ctrl+Break, the window closed,
// the user logging off, the system shutting down. Each runs on a thread of
// its own, saves the answers, and ends the process as an interrupted
// console program ends.
#include "console/win32/platform.h"
#include "exits.h"

static CRITICAL_SECTION ends_lock;
static HANDLE ending; // set once such an end has begun
static save_hook end_save;
static const UINT STATUS_INTERRUPTED = 0xC000013A; // STATUS_CONTROL_C_EXIT

void sys_hold_ends()
{
	EnterCriticalSection(&ends_lock);
}

void sys_allow_ends()
{
	LeaveCriticalSection(&ends_lock);
}

static BOOL WINAPI on_end(DWORD event)
{
	switch (event) {
	case CTRL_C_EVENT:
	case CTRL_BREAK_EVENT:
	case CTRL_CLOSE_EVENT:
	case CTRL_LOGOFF_EVENT:
	case CTRL_SHUTDOWN_EVENT: break;
	default: return FALSE;
	}
	SetEvent(ending);
	// Waits while the main thread adds or writes a line, then keeps the
	// lock to the end, so that the main thread changes nothing more.
	sys_hold_ends();
	UINT status = (UINT)exit_status(end_save(), (int)STATUS_INTERRUPTED);
	// At once: no exit routine may write what the main thread left half done.
	TerminateProcess(GetCurrentProcess(), status);
	return TRUE;
}

void catch_ends(save_hook save)
{
	InitializeCriticalSection(&ends_lock);
	ending = CreateEventA(nullptr, TRUE, FALSE, nullptr);
	end_save = save;
	SetConsoleCtrlHandler(on_end, TRUE);
}

bool end_begun(DWORD ms)
{
	return WaitForSingleObject(ending, ms) == WAIT_OBJECT_0;
}
