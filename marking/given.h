// The files named to --mark told apart: the key named again among the
// answer files, and an answer file named twice, by the file each name
// opens rather than by its spelling.
#ifndef MARKING_GIVEN_H
#define MARKING_GIVEN_H

enum given_kind {
	GIVEN_ANSWERS, // an answer file, first named here
	GIVEN_KEY, // the key itself, which is no examinee's
	GIVEN_AGAIN, // a file named before
};

// Forgets the files seen; key is --mark's file.
void given_start(const char *key);
// What name is among those given since given_start.
given_kind given_check(const char *name);

#endif
