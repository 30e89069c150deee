# The values that the manual page and the Windows guide state, read from
# the quiz's own sources so that the documents follow a change: the pause
# after a declined start (EXAM_DECLINE_PAUSE, in seconds), the box's
# columns and the narrowest box (EXAM_BANNER_WIDTH, EXAM_BANNER_NARROWEST;
# EXAM_WINDOW_NARROWEST on Windows, whose console is given a column less),
# the prompt before a console window closes (EXAM_CLOSE_PROMPT), and the
# limits of a question file (EXAM_FILE_QUESTIONS, EXAM_FILE_LINE,
# EXAM_FILE_BYTES, from question_file/aiken.h).
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/quiz/texts.cpp texts)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/quiz/texts.h header)
function(exam_doc_value var text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "quiz/texts: no ${var} for the documents (${pattern})")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
exam_doc_value(pause_ms "${texts}" "decline_pause_ms = ([0-9]+);")
exam_doc_value(EXAM_CLOSE_PROMPT "${texts}" "close_prompt\\[\\] = \"([^\"]*)\";")
exam_doc_value(EXAM_BANNER_WIDTH "${header}" "BANNER_WIDTH = ([0-9]+);")
exam_doc_value(EXAM_BANNER_NARROWEST "${header}" "BANNER_NARROWEST = ([0-9]+);")
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/question_file/aiken.h aiken)
exam_doc_value(EXAM_FILE_QUESTIONS "${aiken}" "AIKEN_QUESTIONS_MAX = ([0-9]+);")
exam_doc_value(EXAM_FILE_LINE "${aiken}" "AIKEN_LINE_MAX = ([0-9]+);")
exam_doc_value(EXAM_FILE_BYTES "${aiken}" "AIKEN_FILE_MAX = ([0-9]+);")
math(EXPR EXAM_WINDOW_NARROWEST "${EXAM_BANNER_NARROWEST} + 1")
# 1500 is "1.5", 3000 "3".
math(EXPR whole "${pause_ms} / 1000")
math(EXPR part "${pause_ms} % 1000 + 1000")
string(SUBSTRING "${part}" 1 3 part)
string(REGEX REPLACE "0+$" "" part "${part}")
set(EXAM_DECLINE_PAUSE "${whole}")
if(part)
  set(EXAM_DECLINE_PAUSE "${whole}.${part}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/quiz/texts.cpp ${CMAKE_CURRENT_SOURCE_DIR}/quiz/texts.h
  ${CMAKE_CURRENT_SOURCE_DIR}/question_file/aiken.h)
