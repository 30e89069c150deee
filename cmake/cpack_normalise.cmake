# Run by cpack on the staged files before it packs them, and on the
# packages it has made: what the builder's umask and time zone would put
# into a package goes out, so that any build of a release makes the same.
if(NOT CPACK_PACKAGE_FILES)
  # Modes as a release has them: directories and programs 755, the rest 644.
  execute_process(COMMAND chmod -R u+rwX,go=rX "${CPACK_TEMPORARY_DIRECTORY}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${CPACK_TEMPORARY_DIRECTORY}: chmod could not set the modes")
  endif()
  return()
endif()

# The archive members' own modes and owners (the .deb's ar headers), and
# the zip's MS-DOS times, which are local times.
if(NOT CPACK_EXAM_STRIP_NONDETERMINISM)
  message(WARNING "strip-nondeterminism is missing (Debian: strip-nondeterminism): "
    "the packages depend on the umask and time zone they were made under")
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(type ar)
  elseif(package MATCHES "\\.zip$")
    set(type zip)
  else()
    continue()
  endif()
  execute_process(COMMAND "${CPACK_EXAM_STRIP_NONDETERMINISM}" -t ${type} --normalizers +${type}
      -T "$ENV{SOURCE_DATE_EPOCH}" "${package}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: strip-nondeterminism failed")
  endif()
endforeach()
