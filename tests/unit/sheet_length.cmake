# The check that guards the question sheet: the build's CP949 copy of
# quiz/texts.cpp compiles as it is, and fails, saying why, with a question
# fewer or one more than QUESTIONS, past whose end the quiz would read.
# Run as: cmake -DCXX=... -DTEXTS=texts_cp949.cpp -DSOURCE=top -DWORK=dir -P sheet_length.cmake
include("${SOURCE}/cmake/values.cmake")
file(READ "${TEXTS}" text)
set(opening "const question sheet[] = {")
string(FIND "${text}" "${opening}" start)
if(start LESS 0)
  message(FATAL_ERROR "${TEXTS}: no sheet: change this test")
endif()
string(SUBSTRING "${text}" ${start} -1 from_sheet)
string(FIND "${from_sheet}" "\n};" length)
string(SUBSTRING "${text}" 0 ${start} before)
string(SUBSTRING "${from_sheet}" 0 ${length} sheet)
string(SUBSTRING "${from_sheet}" ${length} -1 after)
string(FIND "${sheet}" "\n\t{" last REVERSE)
string(SUBSTRING "${sheet}" 0 ${last} fewer)
string(SUBSTRING "${sheet}" ${last} -1 last_question)

file(MAKE_DIRECTORY "${WORK}")
set(said "the sheet holds QUESTIONS")
foreach(kind as_it_is one_fewer one_more)
  if(kind STREQUAL "as_it_is")
    set(edited "${text}")
  elseif(kind STREQUAL "one_fewer")
    set(edited "${before}${fewer}${after}")
    set(what "one question fewer")
  else()
    set(edited "${before}${sheet}${last_question}${after}")
    set(what "one question more")
  endif()
  file(WRITE "${WORK}/${kind}.cpp" "${edited}")
  # The build's values, as quiz_texts is given them; any date will do.
  execute_process(COMMAND "${CXX}" -std=c++17 -fsyntax-only -DEXAM_QUESTIONS=${EXAM_QUESTIONS}
    -DEXAM_BANNER_WIDTH=${EXAM_BANNER_WIDTH} -DEXAM_BANNER_NARROWEST=${EXAM_BANNER_NARROWEST}
    -DEXAM_DECLINE_PAUSE_MS=${EXAM_DECLINE_PAUSE_MS} "-DEXAM_RELEASE_DATE=\"0\"" -I "${SOURCE}"
    -I "${SOURCE}/quiz"
    "${WORK}/${kind}.cpp" RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${said}" at)
  if(kind STREQUAL "as_it_is" AND failed)
    message(FATAL_ERROR "the sheet as it is does not compile:\n${out}")
  elseif(NOT kind STREQUAL "as_it_is" AND (NOT failed OR at LESS 0))
    message(FATAL_ERROR "a sheet of ${what} than QUESTIONS compiles, or fails without "
      "\"${said}\":\n${out}")
  endif()
  message(STATUS "${kind}: ${failed}")
endforeach()
