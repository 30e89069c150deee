// The answers collected in the class's folder (--answers): the file named
// for the examinee, created new, so that no start ever empties another's
// file or an earlier one's.
#ifndef QUIZ_COLLECT_H
#define QUIZ_COLLECT_H

struct stream;

// Opens the answer file in folder, named for examinee and ".txt", or with
// "-2", "-3" and on before ".txt" where earlier starts left their files;
// *name is then its path. Ends the program where it cannot, once the
// examinee has been told and standard error has the path and the reason.
stream *collect_open(const char *folder, const char *examinee, const char **name);

#endif
