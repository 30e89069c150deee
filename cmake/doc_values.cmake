# The values that the manual page and the Windows guide state, from
# cmake/values.cmake, as the documents write them: the pause after a
# declined start in seconds (EXAM_DECLINE_PAUSE), and the narrowest box on
# Windows, whose console is given a column less (EXAM_WINDOW_NARROWEST).
math(EXPR EXAM_WINDOW_NARROWEST "${EXAM_BANNER_NARROWEST} + 1")
# 1500 is "1.5", 3000 "3".
math(EXPR whole "${EXAM_DECLINE_PAUSE_MS} / 1000")
math(EXPR part "${EXAM_DECLINE_PAUSE_MS} % 1000 + 1000")
string(SUBSTRING "${part}" 1 3 part)
string(REGEX REPLACE "0+$" "" part "${part}")
set(EXAM_DECLINE_PAUSE "${whole}")
if(part)
  set(EXAM_DECLINE_PAUSE "${whole}.${part}")
endif()
