# Writes OUTPUT, a gzipped tar of the files git tracks in SOURCE, each under
# PREFIX/, the same bytes from any checkout: names sorted, one owner, modes
# from the executable bit alone, every time SOURCE_DATE_EPOCH's or EPOCH.
# Included by cpack_source.cmake, which sets those four.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()
find_program(GIT git)
find_program(TAR NAMES gtar tar)
find_program(GZIP gzip)
if(NOT GIT OR NOT TAR OR NOT GZIP)
  message(FATAL_ERROR "a source release needs git, GNU tar and gzip")
endif()
execute_process(COMMAND "${GIT}" -C "${SOURCE}" ls-files -z
  OUTPUT_FILE "${OUTPUT}.files" ERROR_VARIABLE why RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUTPUT}.files")
  message(FATAL_ERROR "${SOURCE}: not a git checkout, which a source release is made from: ${why}")
endif()
execute_process(
  COMMAND "${TAR}" -C "${SOURCE}" --null --files-from "${OUTPUT}.files" --sort=name
    --format=gnu --mtime=@${EPOCH} --owner=0 --group=0 --numeric-owner
    --mode=u+rw,go=rX,a-s --transform "s,^,${PREFIX}/," -cf -
  COMMAND "${GZIP}" -9n
  OUTPUT_FILE "${OUTPUT}.part" ERROR_VARIABLE why RESULTS_VARIABLE failed)
file(REMOVE "${OUTPUT}.files")
if(NOT failed STREQUAL "0;0")
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${OUTPUT}: tar or gzip failed: ${why}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
