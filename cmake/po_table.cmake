# Writes the translations of the catalogue SOURCE (a .po file) as a C++
# table in OUTPUT, in UTF-8: each msgid with its msgstr (msgstr[0] for a
# text with a plural, Korean's one form). Fuzzy and empty ones are left
# out, as msgfmt leaves them. The strings are the .po's own C literals.
# Run as: cmake -DSOURCE=... -DOUTPUT=... -P po_table.cmake
cmake_minimum_required(VERSION 3.19)
file(READ "${SOURCE}" po)
# A list of lines, their semicolons kept apart from the list's.
string(REPLACE ";" "@SEMICOLON@" po "${po}")
string(REPLACE "\n" ";" lines "${po}")
set(entries "")
set(count 0)
set(part "")
set(fuzzy FALSE)
macro(end_entry)
  if(NOT fuzzy AND NOT msgid STREQUAL "" AND NOT msgid STREQUAL "\"\"" AND NOT msgstr STREQUAL ""
     AND NOT msgstr STREQUAL "\"\"")
    string(APPEND entries "\t{${msgid}, ${msgstr}},\n")
    math(EXPR count "${count} + 1")
  endif()
  set(msgid "")
  set(msgstr "")
  set(part "")
  set(fuzzy FALSE)
endmacro()
set(msgid "")
set(msgstr "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#,.*fuzzy")
    set(fuzzy TRUE)
  elseif(line MATCHES "^msgid (\".*\")$")
    if(NOT part STREQUAL "")
      set(keep_fuzzy ${fuzzy})
      end_entry()
      set(fuzzy ${keep_fuzzy})
    endif()
    set(msgid "${CMAKE_MATCH_1}")
    set(part msgid)
  elseif(line MATCHES "^msgid_plural ")
    set(part plural)
  elseif(line MATCHES "^msgstr(\\[0\\])? (\".*\")$")
    set(msgstr "${CMAKE_MATCH_2}")
    set(part msgstr)
  elseif(line MATCHES "^msgstr\\[[1-9]")
    set(part other)
  elseif(line MATCHES "^(\".*\")$")
    if(part STREQUAL "msgid")
      string(APPEND msgid " ${CMAKE_MATCH_1}")
    elseif(part STREQUAL "msgstr")
      string(APPEND msgstr " ${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
end_entry()
string(REPLACE "@SEMICOLON@" ";" entries "${entries}")
file(WRITE "${OUTPUT}" "// Written by the build from ${SOURCE}.
#include \"console/win32/translation.h\"

const translation translation_ko[] = {
${entries}};
const std::size_t translation_ko_count = ${count};
")
