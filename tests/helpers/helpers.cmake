# The programs that the tests drive, built beside the quiz and not shipped,
# each defined here once for whichever platform builds it: ends_driver
# brings an end at exact moments of the answer file's stream; on Windows,
# fake_shell stands in for the command interpreter, and console_parent for
# the examinee's console session.
add_executable(ends_driver ${CMAKE_CURRENT_LIST_DIR}/ends_driver.cpp)
target_link_libraries(ends_driver PRIVATE console)
if(WIN32)
  foreach(helper fake_shell console_parent)
    add_executable(${helper} ${CMAKE_CURRENT_LIST_DIR}/${helper}.cpp)
  endforeach()
  # They run under Wine, which has none of the compiler's DLLs.
  foreach(helper ends_driver fake_shell console_parent)
    target_link_options(${helper} PRIVATE ${EXAM_STATIC_RUNTIME})
  endforeach()
endif()
