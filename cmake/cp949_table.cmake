# Writes OUTPUT, the CP949 codec's tables, from what iconv makes of every
# character from U+0080 to U+FFFF, each on a line of its own: a character
# CP949 lacks leaves its line empty. CP949 holds no character beyond them,
# and no pair that iconv decodes to a character it encodes as another
# (tests/encoding_test.cpp compares every pair).
# Run as: cmake -DICONV=... -DOUTPUT=... -P cp949_table.cmake
get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")

# The characters in UTF-8, in order, surrogates left out.
foreach(b RANGE 128 239)
  string(ASCII ${b} byte_${b})
endforeach()
set(chars "")
foreach(lead RANGE 194 223)
  foreach(t RANGE 128 191)
    string(APPEND chars "${byte_${lead}}${byte_${t}}\n")
  endforeach()
endforeach()
foreach(lead RANGE 224 239)
  set(from 128)
  set(to 191)
  if(lead EQUAL 224)
    set(from 160)
  elseif(lead EQUAL 237)
    set(to 159)
  endif()
  foreach(mid RANGE ${from} ${to})
    set(row "")
    foreach(t RANGE 128 191)
      string(APPEND row "${byte_${lead}}${byte_${mid}}${byte_${t}}\n")
    endforeach()
    string(APPEND chars "${row}")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}.utf8" "${chars}")
# -c leaves out what CP949 lacks.
execute_process(COMMAND "${ICONV}" -c -f UTF-8 -t CP949 "${OUTPUT}.utf8"
  OUTPUT_FILE "${OUTPUT}.cp949" ERROR_VARIABLE why RESULT_VARIABLE failed)
file(REMOVE "${OUTPUT}.utf8")
if(NOT failed MATCHES "^[01]$")
  file(REMOVE "${OUTPUT}.cp949")
  message(FATAL_ERROR "${ICONV} could not convert to CP949: ${failed} ${why}")
endif()
file(READ "${OUTPUT}.cp949" hex HEX)
file(REMOVE "${OUTPUT}.cp949")
string(REGEX MATCHALL "([89a-f][0-9a-f][4-9a-f][0-9a-f])?0a" lines "${hex}")
list(LENGTH lines n)
if(NOT n EQUAL 63360)
  message(FATAL_ERROR "${ICONV} gave ${n} lines for 63360 characters")
endif()

# Each byte's two hex digits.
set(digits 0 1 2 3 4 5 6 7 8 9 A B C D E F)
foreach(hi RANGE 15)
  foreach(lo RANGE 15)
    list(GET digits ${hi} h)
    list(GET digits ${lo} l)
    math(EXPR b "${hi} * 16 + ${lo}")
    set(hex_${b} "${h}${l}")
  endforeach()
endforeach()

# By character, as the lines come; and each pair's character by its name.
set(order "")
set(c 128)
set(kept 0)
foreach(line IN LISTS lines)
  if(c EQUAL 55296)
    set(c 57344)
  endif()
  if(NOT line STREQUAL "0a")
    string(SUBSTRING "${line}" 0 4 pair)
    string(TOUPPER "${pair}" pair)
    math(EXPR hi "${c} / 256")
    math(EXPR lo "${c} % 256")
    set(code "${hex_${hi}}${hex_${lo}}")
    if(code STREQUAL "AC00")
      set(syllables ${kept})
    endif()
    string(APPEND order "\t{0x${code}, 0x${pair}},\n")
    math(EXPR kept "${kept} + 1")
    set(char_${pair} ${code})
  endif()
  math(EXPR c "${c} + 1")
endforeach()
# The Hangul syllables, most of a Korean text, stand in order, all 11172.
math(EXPR last "${syllables} + 11171")
string(REGEX MATCHALL "[^\n]+" order_lines "${order}")
list(GET order_lines ${last} last_line)
if(NOT last_line MATCHES "^\t{0xD7A3,")
  message(FATAL_ERROR "${ICONV}'s CP949 lacks some of the Hangul syllables")
endif()

# Every pair of a lead 0x81 to 0xFE and a trail 0x41 to 0xFE, 0 for none.
set(rows "")
foreach(lead RANGE 129 254)
  set(row "")
  foreach(trail RANGE 65 254)
    set(pair "${hex_${lead}}${hex_${trail}}")
    if(DEFINED char_${pair})
      string(APPEND row "0x${char_${pair}},")
    else()
      string(APPEND row "0,")
    endif()
  endforeach()
  string(APPEND rows "\t{${row}},\n")
endforeach()

file(WRITE "${OUTPUT}" "// Made by cmake/cp949_table.cmake from iconv's CP949.
#include \"encoding/cp949_table.h\"

// clang-format off
const std::uint16_t cp949_chars[CP949_LEADS][CP949_TRAILS] = {
${rows}};

const cp949_by_char cp949_order[] = {
${order}};
const std::size_t cp949_order_count = sizeof cp949_order / sizeof cp949_order[0];
const std::size_t cp949_syllables_at = ${syllables};
")
