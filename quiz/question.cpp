#include "console/input.h"
#include "console/process.h"
#include "console/screen.h"
#include "exits.h"
#include "quiz/asked.h"
#include "quiz/quiz.h"

std::int32_t ask_question(int n)
{
	// The answers, one slot for each question that may be asked; each call
	// reads into question n's alone. 0 is no answer, so a read that stores
	// nothing is refused.
	std::int32_t ex[ASKED_MAX] = {};

	question q = asked_question(n);
	con_clear();
	con_put_wrapped(q.line);
	con_put_wrapped(q.choices);
	con_put_text(answer_prompt);

	con_get_number(&ex[n]);
	if (ex[n] >= 1 && ex[n] <= 4)
		return ex[n];
	con_put_line(out_of_range);
	con_exit(EXIT_REFUSED);
}
