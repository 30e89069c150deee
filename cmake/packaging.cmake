# What ships: on Windows a zip of the program, how to run it and the
# licence; elsewhere the program, its manual page and its documents, and a
# Debian package of them. Their time stamps are SOURCE_DATE_EPOCH's, or
# else the release's date, so that two builds of a release are the same.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
configure_file(cmake/cpack_options.cmake.in cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
set(CPACK_EXAM_STRIP_NONDETERMINISM ${STRIP_NONDETERMINISM})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_normalise.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_normalise.cmake)

# A text for Windows from source, its values filled in, with CR LF line
# ends and UTF-8's mark, which Notepad takes for UTF-8 under any code page:
# the guides quote the program's Korean.
# With COLUMNS, it is wrapped at 72 display columns, Hangul counting two.
function(exam_windows_text source name)
  configure_file(${source} ${name}.lf @ONLY)
  if(ARGV2 STREQUAL "COLUMNS")
    execute_process(COMMAND ${EXAM_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/wrap_columns.py
      ${CMAKE_CURRENT_BINARY_DIR}/${name}.lf RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "cmake/wrap_columns.py: ${name} not wrapped")
    endif()
    # A change of the wrapping makes the guide again at the next build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/cmake/wrap_columns.py)
  endif()
  file(READ ${CMAKE_CURRENT_BINARY_DIR}/${name}.lf text)
  string(ASCII 239 187 191 utf8_mark)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.marked "${utf8_mark}${text}")
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/${name}.marked ${name} @ONLY
    NEWLINE_STYLE CRLF)
endfunction()

# The Korean of a document, from po/ko.po (po4a), into the build tree as
# name: a paragraph that it does not translate stays English there, and the
# translation test says so. Nothing where po4a is missing, unless the
# tests are required.
find_program(PO4A_TRANSLATE po4a-translate)
if(NOT PO4A_TRANSLATE AND EXAM_REQUIRE_TESTS)
  message(FATAL_ERROR "po4a is missing: it makes the Korean manual page and guide "
    "(Debian: po4a)")
elseif(NOT PO4A_TRANSLATE)
  message(WARNING "po4a is missing: no Korean manual page or guide (Debian: po4a)")
endif()
function(exam_korean format source name)
  execute_process(COMMAND ${PO4A_TRANSLATE} -f ${format} -m ${source}
    -p ${CMAKE_CURRENT_SOURCE_DIR}/po/ko.po -l ${CMAKE_CURRENT_BINARY_DIR}/${name}
    -M UTF-8 -L UTF-8 -k 0 RESULT_VARIABLE failed ERROR_VARIABLE why OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "po4a-translate: ${source}: ${why}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source}
    ${CMAKE_CURRENT_SOURCE_DIR}/po/ko.po)
endfunction()

if(WIN32)
  # The zip holds the very program that was built and tested, already stripped.
  exam_windows_text(${CMAKE_CURRENT_SOURCE_DIR}/doc/windows.txt README.txt)
  set(guides ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
  # Debian's own python3 first: it is the one that has python3-olefile.
  find_program(EXAM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(EXAM_PYTHON3 python3)
  if(PO4A_TRANSLATE)
    exam_korean(text ${CMAKE_CURRENT_SOURCE_DIR}/doc/windows.txt windows.ko.txt)
    exam_windows_text(${CMAKE_CURRENT_BINARY_DIR}/windows.ko.txt README.ko.txt COLUMNS)
    list(APPEND guides ${CMAKE_CURRENT_BINARY_DIR}/README.ko.txt)
  endif()
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS exam RUNTIME DESTINATION .)
  install(FILES ${guides} ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  # The built-in questions as a question file, for an instructor to start
  # from: the key and the examinees' copy. The Windows Installer package,
  # for the examinees' machines, takes the copy alone.
  install(FILES doc/examples/questions.txt doc/examples/key.txt DESTINATION examples)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_PACKAGE_FILE_NAME exam-${PROJECT_VERSION}-win32)
    # And the Windows Installer package of the same files, for a lab to
    # deploy: wixl writes it from the staged files (msi.cmake).
    list(APPEND CPACK_GENERATOR External)
    set(CPACK_EXTERNAL_ENABLE_STAGING ON)
    set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
    set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/msi.cmake)
    # Fixed for good: it is what makes each version replace the one before.
    set(EXAM_MSI_UPGRADE_CODE A45F3E51-7616-461C-A9CF-004948AA7F25)
    set(CPACK_EXAM_MSI_UPGRADE_CODE ${EXAM_MSI_UPGRADE_CODE})
    string(UUID EXAM_MSI_PRODUCT_CODE NAMESPACE ${EXAM_MSI_UPGRADE_CODE}
      NAME "exam ${PROJECT_VERSION}" TYPE SHA1 UPPER)
    configure_file(cmake/exam.wxs.in exam.wxs @ONLY)
    set(CPACK_EXAM_WXS ${CMAKE_CURRENT_BINARY_DIR}/exam.wxs)
    set(CPACK_EXAM_MSI_SUMMARY ${CMAKE_CURRENT_SOURCE_DIR}/cmake/msi_summary.py)
    set(CPACK_EXAM_MSI_PATH ${CMAKE_CURRENT_SOURCE_DIR}/cmake/msi_path.idt)
    find_program(WIXL wixl)
    set(CPACK_EXAM_WIXL ${WIXL})
    find_program(MSIBUILD msibuild)
    set(CPACK_EXAM_MSIBUILD ${MSIBUILD})
    set(CPACK_EXAM_PYTHON3 ${EXAM_PYTHON3})
  else()
    set(CPACK_PACKAGE_FILE_NAME exam-${PROJECT_VERSION}-win64)
  endif()
  include(CPack)
  return()
endif()

set(EXAM_MAINTAINER "The exam project <exam@example.org>" CACHE STRING
  "The Debian package's Maintainer field, as Name <address>: a packager's own")
find_program(GZIP gzip)
if(NOT GZIP)
  message(FATAL_ERROR "gzip not found: it compresses the manual page and the changelog")
endif()

# The copyright file in Debian's machine-readable form, around the licence.
file(READ LICENSE licence)
string(REGEX REPLACE "^.*\nCopyright \\(c\\) ([^\n]+)\n\n" "" terms "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder "${licence}")
set(holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n$" "" terms "${terms}")
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: exam

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")

# Compressed as Debian wants them, with no name or time in the gzip header.
configure_file(doc/exam.1 exam.1 @ONLY)
set(pages exam.1)
if(PO4A_TRANSLATE)
  exam_korean(man ${CMAKE_CURRENT_SOURCE_DIR}/doc/exam.1 exam.ko.1.in)
  configure_file(${CMAKE_CURRENT_BINARY_DIR}/exam.ko.1.in exam.ko.1 @ONLY)
  list(APPEND pages exam.ko.1)
endif()
# The package of a release carries its released entries, none marked
# UNRELEASED; rewritten only when they change.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/changelog.released "${EXAM_RELEASED_CHANGELOG}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/changelog.released changelog COPYONLY)
set(compressed)
foreach(f ${pages} changelog)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${f}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/${f}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${f}
    COMMENT "Compressing ${f}" VERBATIM)
  list(APPEND compressed ${out})
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})

install(TARGETS exam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program keeps the compilers' notes unless told otherwise.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/exam\"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy could not drop the notes from exam\")
    endif()
  endif()")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/exam.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(PO4A_TRANSLATE)
  # Where man-db finds it under a Korean locale.
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/exam.ko.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/ko/man1 RENAME exam.1.gz)
endif()
install(FILES README.md README.ko.md ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES doc/examples/questions.txt doc/examples/key.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${EXAM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The library dependencies, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION "It shows a boxed title banner, asks whether the examinee is
ready, then asks ${EXAM_QUESTIONS_WORD} questions, each on a cleared screen, and records
the answers, numbers 1 to 4, in Exam.txt in the current directory.
It marks nothing and shows no result.")
# The source release, for cpack --config CPackSourceConfig.cmake.
set(CPACK_SOURCE_GENERATOR External)
set(CPACK_SOURCE_PACKAGE_FILE_NAME exam-${PROJECT_VERSION})
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/cpack_source.cmake)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_EXAM_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
set(CPACK_EXAM_RELEASE_EPOCH ${EXAM_RELEASE_EPOCH})
include(cmake/rpm_spec.cmake)
include(CPack)

