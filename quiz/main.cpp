#include "console/console.h"
#include "quiz.h"
#include "texts.h"

int main(int, char **)
{
	// Questions that cannot be read are not put: nothing is asked and
	// Exam.txt stays as it was.
	if (!con_start(program_name))
		con_exit(EXIT_UNSHOWN);
	con_keep_window(close_prompt);
	show_intro();

	const char *why;
	stream *answers = con_open_write(answer_file, &why);
	if (answers == nullptr) {
		con_warn(answer_file, why);
		con_exit(CON_EXIT_LOST);
	}
	for (int n = 0; n < QUESTIONS; n++)
		con_print_int(answers, ask_question(n), " \n");
	if (con_close(answers, &why) != 0) {
		con_warn(answer_file, why);
		con_exit(CON_EXIT_LOST);
	}
	return 0;
}
