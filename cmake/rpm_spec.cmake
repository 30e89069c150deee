# The RPM spec that the source tarball carries, exam.spec in the build
# tree: this version and description, and a %changelog made from the
# released entries of doc/changelog (release_date.cmake), newest first.
# A ; would split CMake's list of lines: it stands as a byte 1 meanwhile.
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" text "${EXAM_RELEASED_CHANGELOG}")
string(REGEX MATCHALL "[^\n]+" lines "${text}")
set(EXAM_RPM_CHANGELOG "")
set(items "")
foreach(line IN LISTS lines)
  if(line MATCHES "^exam \\(([^)]+)\\) ")
    set(version ${CMAKE_MATCH_1})
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND items "\n- ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)")
    string(APPEND items " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    # rpm's date: Thu Dec 17 2026.
    set(who "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_3 LESS 10)
      set(day "0${CMAKE_MATCH_3}")
    else()
      set(day "${CMAKE_MATCH_3}")
    endif()
    string(APPEND EXAM_RPM_CHANGELOG
      "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${day} ${CMAKE_MATCH_5} ${who} - ${version}-1${items}\n\n")
    set(items "")
  endif()
endforeach()
string(REPLACE "${semicolon}" ";" EXAM_RPM_CHANGELOG "${EXAM_RPM_CHANGELOG}")
# A % in a changelog line would be read as a macro.
string(REPLACE "%" "%%" EXAM_RPM_CHANGELOG "${EXAM_RPM_CHANGELOG}")
string(STRIP "${EXAM_RPM_CHANGELOG}" EXAM_RPM_CHANGELOG)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/exam.spec.in exam.spec @ONLY)
set(CPACK_EXAM_SPEC ${CMAKE_CURRENT_BINARY_DIR}/exam.spec)
