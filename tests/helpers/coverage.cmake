# The counts of the gcov builds in TREES, for the sources under SOURCE.
# STEP=reset, before the tests: each object's counts file is left empty,
# which gcov takes for a new one, and writable by all, since some tests
# run the program as another user. STEP=report, after them: gcovr writes
# DIR/coverage.txt and DIR/coverage/index.html, the lines run file by
# file, and prints the totals.
# Symbolic links are not followed: a Wine prefix in a tree links to /.
cmake_minimum_required(VERSION 3.19)
set(notes "")
foreach(tree ${TREES})
  file(GLOB_RECURSE more ${tree}/*.gcno)
  list(APPEND notes ${more})
endforeach()
foreach(note ${notes})
  string(REGEX REPLACE "[.]gcno$" ".gcda" counts ${note})
  if(STEP STREQUAL "reset")
    file(WRITE ${counts} "")
    file(CHMOD ${counts} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ GROUP_WRITE
      WORLD_READ WORLD_WRITE)
  elseif(EXISTS ${counts})
    file(SIZE ${counts} size)
    # Nothing of it ran: no counts, rather than a file gcov cannot read.
    if(size EQUAL 0)
      file(REMOVE ${counts})
    endif()
  endif()
endforeach()
if(STEP STREQUAL "report")
  file(MAKE_DIRECTORY ${DIR}/coverage)
  execute_process(COMMAND ${GCOVR} --gcov-executable ${GCOV} --root ${SOURCE} ${TREES}
    --filter ${SOURCE}/console/ --filter ${SOURCE}/quiz/ --filter ${SOURCE}/marking/ --filter ${SOURCE}/question_file/ --filter ${SOURCE}/main.cpp --filter ${SOURCE}/options.cpp --txt ${DIR}/coverage.txt
    --html-details ${DIR}/coverage/index.html --print-summary
    WORKING_DIRECTORY ${SOURCE} COMMAND_ERROR_IS_FATAL ANY)
  message("the lines run, file by file: ${DIR}/coverage.txt, ${DIR}/coverage/index.html")
endif()
