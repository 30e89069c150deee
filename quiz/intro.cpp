#include "console/console.h"
#include "quiz.h"
#include "texts.h"

void show_intro()
{
	for (const banner_line &l : banner)
		con_put_line(l.text);
	con_put_text(start_prompt);

	// Only the first byte counts; the rest of the line stays for question 1.
	if (con_upper(con_get_char()) == 'Y') {
		con_clear();
		return;
	}
	con_put_line(closing_word);
	con_pause(decline_pause_ms);
	con_exit(0);
}
