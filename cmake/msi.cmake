# Run by cpack for the External generator: wixl makes the Windows
# Installer package of the staged files, and msi_summary.py gives it the
# time and the package code that a release's sources fix, not the clock's.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(msi "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi")
if(NOT CPACK_EXAM_WIXL)
  message(FATAL_ERROR "wixl not found: it makes the Windows Installer package "
    "(Debian: wixl)")
endif()
if(NOT CPACK_EXAM_MSIBUILD)
  message(FATAL_ERROR "msibuild not found: it puts the program on the system's PATH in "
    "the Windows Installer package (Debian: msitools)")
endif()
if(NOT CPACK_EXAM_PYTHON3)
  message(FATAL_ERROR "python3 not found: it fixes the Windows Installer package's "
    "summary (Debian: python3, python3-olefile)")
endif()
set(files exam.exe README.txt README.ko.txt LICENSE.txt examples/questions.txt)
foreach(f IN LISTS files)
  if(NOT EXISTS "${staged}/${f}")
    message(FATAL_ERROR "${staged}/${f}: not staged for the Windows Installer package")
  endif()
endforeach()
# The cabinet keeps each file's time, in local time.
execute_process(COMMAND touch -d "@${epoch}" ${files}
  WORKING_DIRECTORY "${staged}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${staged}: touch could not set the files' times")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${CPACK_EXAM_WIXL}" -a x86 -o "${msi}" "${CPACK_EXAM_WXS}"
  WORKING_DIRECTORY "${staged}" RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${msi}: wixl failed: ${why}")
endif()
# The program's folder added to the system's PATH and taken off at
# uninstall: an Environment table, which wixl does not write.
execute_process(COMMAND "${CPACK_EXAM_MSIBUILD}" "${msi}" -i "${CPACK_EXAM_MSI_PATH}"
  RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${msi}: msibuild could not add the PATH: ${why}")
endif()
execute_process(COMMAND "${CPACK_EXAM_PYTHON3}" "${CPACK_EXAM_MSI_SUMMARY}" "${msi}" "${epoch}"
    "${CPACK_EXAM_MSI_UPGRADE_CODE}"
  RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${msi}: ${why}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
