#include "console/console.h"
#include "quiz.h"
#include "texts.h"

std::int32_t ask_question(int n)
{
	// 0 is no answer, so a read that stores nothing is refused.
	std::int32_t ex[QUESTIONS] = {};

	con_clear();
	con_put_wrapped(sheet[n].line);
	con_put_wrapped(sheet[n].choices);
	con_put_text(answer_prompt);

	con_get_number(&ex[n]);
	if (ex[n] >= 1 && ex[n] <= 4)
		return ex[n];
	con_put_line(out_of_range);
	con_exit(EXIT_REFUSED);
}
