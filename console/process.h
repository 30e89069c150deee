// The process: its start, its arguments, a pause, and its end.
#ifndef CONSOLE_PROCESS_H
#define CONSOLE_PROCESS_H

#include <cstddef>

// Sets up the standard streams; call first. Warnings then begin with the
// program's name. Returning from main writes out every open stream, as
// con_exit does. False, once it has said why, where standard output is a
// terminal that cannot be shown the texts.
bool con_start(const char *program);

// Replaces the arguments main was given with those a path is opened by: in
// CP949 on Windows, whatever its code page, as given elsewhere.
void sys_arguments(int *argc, char ***argv);

// The name of the account that runs the program, as the system has it (not
// as the environment says, which anyone sets), into out, which holds room
// bytes, '\0' ended, in the texts' set (CP949 on Windows): its length, 0
// where none is known.
std::size_t sys_login_name(char *out, std::size_t room);

// Sleeps ms milliseconds.
void sys_sleep(unsigned ms);

// Where the console is a window of the program's own, which closes as the
// program ends (a Windows program started from Explorer or a shortcut),
// an end with a status other than 0 shows prompt once the answers are
// written, and waits for Enter, so that its message can be read.
void con_keep_window(const char *prompt);

// Writes out every open stream, then ends the process with status; when
// the answer file's data does not all reach it, says why and ends with
// exit_status's status for that instead.
[[noreturn]] void con_exit(int status);

#endif
