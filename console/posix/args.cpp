// The command line's arguments: a POSIX system hands them over as they
// were given, bytes, and a path is opened by those bytes.
#include "console/process.h"

void sys_arguments(int *, char ***) {}
