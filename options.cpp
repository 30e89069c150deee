// The command line, read with getopt_long on every platform: a table of the
// options and one usage text, so that an option is a few lines more.
#include "options.h"

#include <getopt.h>

#include "console/diagnostics.h"
#include "texts.h"

namespace {

// The long options' values beyond the short letters.
enum : int { OPT_HELP = 256, OPT_VERSION, OPT_MARK, OPT_CSV, OPT_COPY, OPT_ANSWERS, OPT_NUMBER };

const option long_options[] = {
    {"questions", required_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"mark", required_argument, nullptr, OPT_MARK},
    {"csv", no_argument, nullptr, OPT_CSV},
    {"copy", required_argument, nullptr, OPT_COPY},
    {"answers", required_argument, nullptr, OPT_ANSWERS},
    {"student-number", no_argument, nullptr, OPT_NUMBER},
    {nullptr, 0, nullptr, 0},
};

// Options may stand among the operands, as GNU programs take them, so
// that --csv after the answer files still counts; ':': a missing operand
// is told apart from an unknown option; the program tells both itself.
constexpr char short_options[] = ":q:";

exam_options wrong(const char *what, const char *why)
{
	con_warn(what, why);
	return exam_options{MODE_WRONG, nullptr, nullptr, false, nullptr, 0, nullptr, false};
}

// The option whose operand optarg is, as its kind was typed: "-q" or
// "--questions", the operand joined to it or the next argument.
const char *option_typed(char **argv, const char *letter, const char *word)
{
	const char *arg = optarg == argv[optind - 1] ? argv[optind - 2] : argv[optind - 1];
	return arg[1] == '-' ? word : letter;
}

// What an option without its operand lacks: --answers takes a directory.
const char *no_operand(int option)
{
	return option == OPT_ANSWERS ? usage_no_directory : usage_no_operand;
}

} // namespace

exam_options options_parse(int argc, char **argv)
{
	exam_options o = {MODE_QUIZ, nullptr, nullptr, false, nullptr, 0, nullptr, false};
	const char *copy = nullptr;
	opterr = 0;
	optind = 1;
	for (int c; (c = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
		// The argument at fault, as it was typed: "-x", "--nosuch=1".
		const char *typed = argv[optind - 1];
		char letter[3] = {'-', (char)optopt, '\0'};
		// An empty operand names no file, as a missing one does not.
		if ((c == 'q' || c == OPT_MARK || c == OPT_COPY || c == OPT_ANSWERS) &&
		    *optarg == '\0')
			return wrong(c == 'q'   ? option_typed(argv, "-q", "--questions")
			        : c == OPT_MARK ? "--mark"
			        : c == OPT_COPY ? "--copy"
			                        : "--answers",
			    no_operand(c));
		switch (c) {
		case 'q': o.questions = optarg; break;
		case OPT_HELP: o.mode = MODE_HELP; break;
		case OPT_VERSION: o.mode = MODE_VERSION; break;
		case OPT_MARK: o.key = optarg; break;
		case OPT_CSV: o.csv = true; break;
		case OPT_COPY: copy = optarg; break;
		case OPT_ANSWERS: o.answers = optarg; break;
		case OPT_NUMBER: o.student_number = true; break;
		case ':': return wrong(typed[1] == '-' ? typed : letter, no_operand(optopt));
		default: return wrong(optopt != 0 ? letter : typed, usage_unknown);
		}
	}
	// --help and --version outrank --copy and --mark, as they do each
	// other; --mark's answer files are then no arguments too many.
	if (copy != nullptr && o.mode == MODE_QUIZ) {
		const char *other = o.questions != nullptr ? "--questions"
		    : o.key != nullptr                     ? "--mark"
		    : o.csv                                ? "--csv"
		    : o.answers != nullptr                 ? "--answers"
		    : o.student_number                     ? "--student-number"
		                                           : nullptr;
		if (other != nullptr)
			return wrong(other, usage_not_with_copy);
		if (optind < argc)
			return wrong(argv[optind], usage_extra);
		o.mode = MODE_COPY;
		o.key = copy;
		return o;
	}
	if (o.key != nullptr && o.mode != MODE_QUIZ)
		return o;
	if (o.key != nullptr) {
		if (o.questions != nullptr)
			return wrong("--questions", usage_not_with_mark);
		if (o.answers != nullptr || o.student_number)
			return wrong(o.answers != nullptr ? "--answers" : "--student-number",
			    usage_not_with_mark);
		if (optind == argc)
			return wrong("--mark", usage_no_answer_files);
		o.mode = MODE_MARK;
		o.files = argv + optind;
		o.file_count = argc - optind;
		return o;
	}
	if (o.csv && o.mode == MODE_QUIZ)
		return wrong("--csv", usage_csv_alone);
	if (o.student_number && o.answers == nullptr && o.mode == MODE_QUIZ)
		return wrong("--student-number", usage_number_alone);
	if (optind < argc)
		return wrong(argv[optind], usage_extra);
	return o;
}
