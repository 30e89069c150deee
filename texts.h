// The program's own texts, in CP949: its name and version, the command
// line's usage and faults, and the prompt before its window closes.
#ifndef TEXTS_H
#define TEXTS_H

// The command line's help, which a fault on it shows too, and the faults.
extern const char usage[];
extern const char usage_unknown[];
extern const char usage_no_operand[];
extern const char usage_no_directory[];
extern const char usage_not_with_copy[];
extern const char usage_extra[];
extern const char usage_no_answer_files[];
extern const char usage_not_with_mark[];
extern const char usage_csv_alone[];
extern const char usage_number_alone[];
// The program's name and version, as --version shows them.
extern const char version[];
// The program's name, which begins each of its warnings.
extern const char program_name[];
// Shown where the program's own console window would close on a message.
extern const char close_prompt[];

#endif
