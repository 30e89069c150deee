# The values that the program, its documents and its packages share, held
# here alone: each reaches the C++ as a compile definition of the same name
# (the prompt through a CP949 header, as the texts do), and the documents
# and packages through configure_file.
#   EXAM_QUESTIONS         the built-in sheet's questions; quiz/texts.cpp
#                          must hold that many, or the program does not build
#   EXAM_DECLINE_PAUSE_MS  the pause after a declined start
#   EXAM_BANNER_WIDTH      the banner's box, in columns, two a box character
#   EXAM_BANNER_NARROWEST  the narrowest box that holds each of its texts
#   EXAM_FILE_QUESTIONS    a question file's limits: its questions, the
#   EXAM_FILE_LINE         bytes of a line (its line end not counted) and
#   EXAM_FILE_BYTES        the bytes of the file
#   EXAM_CLOSE_PROMPT      shown before the program's own window closes
set(EXAM_QUESTIONS 3)
set(EXAM_DECLINE_PAUSE_MS 1500)
set(EXAM_BANNER_WIDTH 78)
set(EXAM_BANNER_NARROWEST 46)
set(EXAM_FILE_QUESTIONS 100)
set(EXAM_FILE_LINE 1024)
set(EXAM_FILE_BYTES 65536)
set(EXAM_CLOSE_PROMPT "창을 닫으려면 Enter 키를 누르십시오.")
