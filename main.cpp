#include <cstring>

#include "console/catalogue.h"
#include "console/diagnostics.h"
#include "console/files.h"
#include "console/process.h"
#include "console/screen.h"
#include "exits.h"
#include "marking/copy.h"
#include "marking/mark.h"
#include "options.h"
#include "quiz/asked.h"
#include "quiz/collect.h"
#include "quiz/quiz.h"
#include "quiz/student_number.h"
#include "quiz/texts.h"
#include "texts.h"

// Who the answers in --answers' folder are named for: the number the
// examinee types where the lab's PCs share one account, else the login
// name the system runs the quiz under.
static const char *examinee(const exam_options &o)
{
	static student_number number;
	static char login[256];
	if (o.student_number) {
		number = ask_student_number();
		return number.digits;
	}
	std::size_t len = sys_login_name(login, sizeof login);
	// A name that would reach out of the folder names no file in it.
	if (len == 0 || std::strchr(login, '/') != nullptr || std::strchr(login, '\\') != nullptr ||
	    std::strcmp(login, ".") == 0 || std::strcmp(login, "..") == 0) {
		con_put_line(answers_unsaved);
		con_warn(o.answers, answers_no_login);
		con_exit(EX_CANTCREAT);
	}
	return login;
}

int main(int argc, char **argv)
{
	// A terminal that cannot be shown the texts is asked nothing, and
	// Exam.txt stays as it was.
	if (!con_start(program_name))
		con_exit(EX_UNAVAILABLE);
	con_keep_window(close_prompt);
	sys_arguments(&argc, &argv);
	exam_options o = options_parse(argc, argv);
	// The instructor's commands write the instructor's texts.
	if (o.mode != MODE_QUIZ)
		con_report_output();
	switch (o.mode) {
	case MODE_HELP: con_put_text(con_text(usage)); return 0;
	case MODE_VERSION: con_put_line(version); return 0;
	case MODE_WRONG: con_put_error(con_text(usage)); con_exit(EX_USAGE);
	case MODE_MARK:
		con_exit(mark_run(o.key, o.files, (std::size_t)o.file_count,
		    o.csv ? MARK_CSV : MARK_COLUMNS));
	case MODE_COPY: con_exit(copy_run(o.key));
	case MODE_QUIZ: break;
	}
	if (o.questions != nullptr)
		asked_load(o.questions);
	show_intro();

	const char *why = nullptr;
	const char *name = answer_file;
	// collect_open ends the program itself where it cannot make the file,
	// so only con_open_write's null leaves why to be told.
	stream *answers = o.answers != nullptr ? collect_open(o.answers, examinee(o), &name)
	                                       : con_open_write(answer_file, &why);
	bool kept = answers != nullptr;
	if (kept) {
		for (int n = 0; n < asked_count(); n++)
			con_print_int(answers, ask_question(n), " \n");
		kept = con_close(answers, &why) == 0;
	}
	if (!kept)
		con_warn(name, why);
	con_exit(exit_status(kept, 0));
}
