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
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    set(type ar)
  elseif(package MATCHES "\\.zip$")
    set(type zip)
  else()
    continue()
  endif()
  if(NOT CPACK_EXAM_STRIP_NONDETERMINISM)
    break()
  endif()
  execute_process(COMMAND "${CPACK_EXAM_STRIP_NONDETERMINISM}" -t ${type} --normalizers +${type}
      -T "$ENV{SOURCE_DATE_EPOCH}" "${package}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${package}: strip-nondeterminism failed")
  endif()
endforeach()

# SHA256SUMS beside the packages, in sha256sum -c form, for a lab or a
# mirror to check what it downloaded: this package's line replaces its
# old one, and lines of packages no longer there go. The packages are
# still in cpack's own directory here; they go to CPACK_PACKAGE_DIRECTORY.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.(deb|zip|tar\\.gz|msi)$")
    continue()
  endif()
  set(dir "${CPACK_PACKAGE_DIRECTORY}")
  get_filename_component(name "${package}" NAME)
  set(sums "${dir}/SHA256SUMS")
  set(lines "")
  if(EXISTS "${sums}")
    file(STRINGS "${sums}" old)
    foreach(line IN LISTS old)
      string(REGEX REPLACE "^[0-9a-f]+  " "" listed "${line}")
      if(NOT listed STREQUAL name AND EXISTS "${dir}/${listed}")
        list(APPEND lines "${line}")
      endif()
    endforeach()
  endif()
  file(SHA256 "${package}" hash)
  list(APPEND lines "${hash}  ${name}")
  list(SORT lines COMPARE STRING)
  list(JOIN lines "\n" text)
  file(WRITE "${sums}" "${text}\n")
endforeach()
