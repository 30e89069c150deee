// The examinees' copy of a key: the same bytes, the same questions and
// choices on the same lines, each ANSWER line left empty, so that the copy
// asks exactly what the key marks and a fault in one is at the other's line.
#ifndef MARKING_COPY_H
#define MARKING_COPY_H

// Writes the copy of the question file key to standard output, as its
// bytes stand, encoding and line ends alike. Returns the status: 0, or
// the key's fault's once it is told on standard error.
int copy_run(const char *key);

#endif
