#include <cstring>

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

	asked q = asked_question(n, con_screen_width());
	con_clear();
	const char *line = q.text;
	for (std::size_t i = 0; i < q.count; i++) {
		con_put_wrapped(line);
		line += std::strlen(line) + 1;
	}
	con_put_text(answer_prompt);

	con_get_number(&ex[n]);
	if (ex[n] >= 1 && ex[n] <= q.choices)
		return ex[n];
	con_put_line(out_of_range);
	con_exit(EXIT_REFUSED);
}
