// The command line: what the program is asked to do, and with which file.
#ifndef OPTIONS_H
#define OPTIONS_H

// What the command line asks for.
enum exam_mode {
	MODE_QUIZ, // the quiz, on the built-in sheet or the question file
	MODE_MARK, // the answer files marked against a key; no quiz
	MODE_COPY, // the examinees' copy of a key on standard output; no quiz
	MODE_HELP, // the usage on standard output
	MODE_VERSION, // the name and the version on standard output
	MODE_WRONG, // a fault, told already: the usage on standard error
};

struct exam_options {
	exam_mode mode;
	const char *questions; // the question file; null for the built-in sheet
	const char *key; // --mark's question file, or --copy's
	bool csv;
	char *const *files; // the answer files that --mark marks, and their count
	int file_count;
	const char *answers; // --answers' folder; null for Exam.txt here
	bool student_number; // the answer file named for a number the examinee types
};

// Reads the options as getopt_long does, reordering them as GNU programs
// do: they may stand among the operands, up to "--", and there must be no
// operand but --mark's answer files, at least one. A fault is told on
// standard error, naming the option or the argument.
exam_options options_parse(int argc, char **argv);

#endif
