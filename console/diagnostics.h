// The program's messages on standard error, each begun with its name.
#ifndef CONSOLE_DIAGNOSTICS_H
#define CONSOLE_DIAGNOSTICS_H

#include <cstddef>

// Writes text without a line end to standard error.
void con_put_error(const char *text);
// Writes "program: what: why" and a line end to standard error; what, a
// file's name, as it is, a line feed in it too; why looked up in the
// catalogue.
void con_warn(const char *what, const char *why);
// Writes "program: said" and a line end to standard error: a whole
// sentence already taken from the catalogue, so that a language can order
// its parts as it needs.
void con_warn_sentence(const char *said);
// Writes "program: what:line: why", or with line 0 "program: what: why",
// and a line end to standard error.
void con_warn_at(const char *what, std::size_t line, const char *why);

#endif
