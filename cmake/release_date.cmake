# The release's date is that of the newest released changelog entry, as
# dpkg takes it: a source tarball has no history to ask. Entries marked
# UNRELEASED, as dch writes them between releases, may stand above it.
# Sets EXAM_RELEASE_DATE (YYYY-MM-DD), EXAM_RELEASE_EPOCH (seconds since
# 1970, UTC), EXAM_UNRELEASED (the version of an UNRELEASED entry at the
# top, or nothing) and EXAM_RELEASED_CHANGELOG (the changelog from the
# released entry on, as the packages carry it), and checks that the entry
# is for this version.
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog EXAM_RELEASED_CHANGELOG)
set(EXAM_UNRELEASED "")
while(EXAM_RELEASED_CHANGELOG MATCHES "^exam \\(([^)]+)\\) UNRELEASED;")
  if(NOT EXAM_UNRELEASED)
    set(EXAM_UNRELEASED ${CMAKE_MATCH_1})
  endif()
  string(FIND "${EXAM_RELEASED_CHANGELOG}" "\nexam (" next)
  if(next LESS 0)
    message(FATAL_ERROR "doc/changelog: no released entry below the UNRELEASED ones")
  endif()
  math(EXPR next "${next} + 1")
  string(SUBSTRING "${EXAM_RELEASED_CHANGELOG}" ${next} -1 EXAM_RELEASED_CHANGELOG)
endwhile()
string(REGEX MATCH "^[^\n]*" heading "${EXAM_RELEASED_CHANGELOG}")
if(NOT heading MATCHES "^exam \\(([^)]+)\\) ")
  message(FATAL_ERROR "doc/changelog: the first line is not an entry's heading: ${heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "doc/changelog: the newest released entry is for ${CMAKE_MATCH_1}, "
    "not for version ${PROJECT_VERSION}: add one")
endif()
string(REGEX MATCHALL "[^\n]+" changelog "${EXAM_RELEASED_CHANGELOG}")
set(trailer_re "^ -- .+  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
set(trailer "")
foreach(line IN LISTS changelog)
  if(line MATCHES "^ -- ")
    set(trailer "${line}")
    break()
  endif()
endforeach()
if(NOT trailer MATCHES "${trailer_re}")
  message(FATAL_ERROR "doc/changelog: the newest released entry has no dated trailer line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "doc/changelog: no month ${CMAKE_MATCH_2} in the newest entry's date")
endif()
math(EXPR month "${month} + 1")
math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
# Days since 1970-01-01 of a proleptic Gregorian date, years from 1970 on.
if(month LESS_EQUAL 2)
  math(EXPR y "${year} - 1")
  math(EXPR m "${month} + 9")
else()
  set(y ${year})
  math(EXPR m "${month} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${m} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR days "${era} * 146097 + ${doe} - 719468")
math(EXPR EXAM_RELEASE_EPOCH "${days} * 86400 + ${seconds} - ${offset}")
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH, and only that, for its time.
set(saved "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${EXAM_RELEASE_EPOCH})
string(TIMESTAMP EXAM_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved}")
# The banner names the date of the revision, the release's own: the
# build gives it EXAM_RELEASE_DATE.
# A release is made of released entries only.
option(EXAM_RELEASE "Configure the release itself, which an UNRELEASED entry stops" OFF)
if(EXAM_RELEASE AND EXAM_UNRELEASED)
  message(FATAL_ERROR "doc/changelog: the newest entry, ${EXAM_UNRELEASED}, is UNRELEASED, "
    "and no packages are made of it. To release it: `dch --release` (or write the "
    "distribution, unstable, in place of UNRELEASED and the date in its trailer), give "
    "project() in CMakeLists.txt the version ${EXAM_UNRELEASED}, and give the banner's "
    "\"Revised by\" line in tests/helpers/texts.py, tests/unit/texts_test.cpp and the "
    "README's screen the same date.")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog)
