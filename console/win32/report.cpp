// The instructor's texts on Windows: CP949, as the quiz's, shown in the
// console's code page and written with CR LF, as every text there.
#include "console/backend.h"

const bool sys_report_utf8 = false;

void sys_report_out(stream *) {}
