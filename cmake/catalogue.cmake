# The program's message catalogue, po/program/ko.po: on POSIX compiled by
# msgfmt into exam.mo, in the build tree's locale/ and installed where
# distributions put catalogues; on Windows, which has no gettext, turned
# into a table in CP949 that the program holds.
include(GNUInstallDirs)
set(EXAM_CATALOGUE ${CMAKE_CURRENT_SOURCE_DIR}/po/program/ko.po)
if(WIN32)
  set(table_utf8 ${CMAKE_CURRENT_BINARY_DIR}/console/translation_ko.cpp.utf8)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/console/translation_ko.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${EXAM_CATALOGUE} -DOUTPUT=${table_utf8}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/po_table.cmake
    COMMAND ${CMAKE_COMMAND} -DICONV=${ICONV} -DSOURCE=${table_utf8} -DOUTPUT=${table}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cp949_escapes.cmake
    DEPENDS ${EXAM_CATALOGUE} cmake/po_table.cmake cmake/cp949_escapes.cmake
    COMMENT "Building the Korean catalogue into the program")
  target_sources(console PRIVATE ${table})
  return()
endif()
find_program(MSGFMT msgfmt)
if(NOT MSGFMT)
  message(FATAL_ERROR "msgfmt not found: it builds the Korean message catalogue "
    "(Debian: gettext; Fedora: gettext)")
endif()
set(EXAM_LOCALE_BUILD_DIR ${CMAKE_CURRENT_BINARY_DIR}/locale)
set(mo ${EXAM_LOCALE_BUILD_DIR}/ko/LC_MESSAGES/exam.mo)
add_custom_command(OUTPUT ${mo}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${EXAM_LOCALE_BUILD_DIR}/ko/LC_MESSAGES
  COMMAND ${MSGFMT} --check -o ${mo} ${EXAM_CATALOGUE}
  DEPENDS ${EXAM_CATALOGUE}
  COMMENT "Compiling the Korean message catalogue")
add_custom_target(catalogue ALL DEPENDS ${mo})
target_compile_definitions(console PRIVATE EXAM_LOCALEDIR="${CMAKE_INSTALL_FULL_LOCALEDIR}")
install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/ko/LC_MESSAGES)
