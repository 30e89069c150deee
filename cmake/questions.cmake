# How many questions the quiz asks (EXAM_QUESTIONS, cmake/values.cmake),
# as the documents and the package descriptions state it:
#   EXAM_QUESTIONS_WORD   in words, and capitalised: three, Three
#   EXAM_QUESTIONS_KO     in Korean, before a counter: 세 (세 문항)
#   EXAM_ANSWER_LINE      an answer for each question on one line: 1 2 3
# and a complete run for the examples, its answers 1 to 4 in turn:
#   EXAM_EXAMPLE_INPUT    its piped input, as roff writes it in printf
#   EXAM_EXAMPLE_ANSWERS  its answers in words: 1, 2 and 3; in a list for
#                         the Korean (EXAM_EXAMPLE_LIST): 1, 2, 3
#   EXAM_EXAMPLE_SIZE     its Exam.txt's size in bytes
#   EXAM_EXAMPLE_BYTES    those bytes in hex, and as od -An -tx1 shows them
#                         (EXAM_EXAMPLE_OD), 16 to a line in both
set(words two three four five six seven eight nine ten)
set(korean 두 세 네 다섯 여섯 일곱 여덟 아홉 열)
math(EXPR at "${EXAM_QUESTIONS} - 2")
if(at LESS 0 OR at GREATER 8)
  message(FATAL_ERROR "cmake/values.cmake: ${EXAM_QUESTIONS} questions; the documents name 2 to 10")
endif()
list(GET words ${at} EXAM_QUESTIONS_WORD)
list(GET korean ${at} EXAM_QUESTIONS_KO)
string(SUBSTRING ${EXAM_QUESTIONS_WORD} 0 1 first)
string(TOUPPER ${first} first)
string(SUBSTRING ${EXAM_QUESTIONS_WORD} 1 -1 rest)
set(EXAM_QUESTIONS_TITLE ${first}${rest})

set(EXAM_ANSWER_LINE "")
set(EXAM_EXAMPLE_INPUT "y\\en")
set(EXAM_EXAMPLE_ANSWERS "")
set(EXAM_EXAMPLE_BYTES "")
set(EXAM_EXAMPLE_OD "")
math(EXPR last "${EXAM_QUESTIONS} - 1")
foreach(n RANGE ${last})
  math(EXPR answer "${n} % 4 + 1")
  string(APPEND EXAM_ANSWER_LINE " ${answer}")
  string(APPEND EXAM_EXAMPLE_INPUT "${answer}\\en")
  if(n EQUAL last)
    string(APPEND EXAM_EXAMPLE_ANSWERS " and ${answer}")
  elseif(n EQUAL 0)
    set(EXAM_EXAMPLE_ANSWERS "${answer}")
  else()
    string(APPEND EXAM_EXAMPLE_ANSWERS ", ${answer}")
  endif()
  # od puts 16 bytes, four answers, on a line.
  math(EXPR column "${n} % 4")
  if(n GREATER 0 AND column EQUAL 0)
    string(APPEND EXAM_EXAMPLE_BYTES "\n")
    string(APPEND EXAM_EXAMPLE_OD "\n")
  elseif(n GREATER 0)
    string(APPEND EXAM_EXAMPLE_BYTES " ")
  endif()
  string(APPEND EXAM_EXAMPLE_BYTES "3${answer} 20 0D 0A")
  string(APPEND EXAM_EXAMPLE_OD " 3${answer} 20 0d 0a")
endforeach()
string(STRIP "${EXAM_ANSWER_LINE}" EXAM_ANSWER_LINE)
string(REPLACE " " ", " EXAM_EXAMPLE_LIST "${EXAM_ANSWER_LINE}")
math(EXPR EXAM_EXAMPLE_SIZE "${EXAM_QUESTIONS} * 4")
