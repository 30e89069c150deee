# Writes OUTPUT, a gzipped tar of the files git tracks in SOURCE, each under
# PREFIX/, with the RPM spec SPEC and a MANIFEST of its files, the same
# bytes from any checkout: names sorted, one owner, modes from the
# executable bit alone, every time SOURCE_DATE_EPOCH's or EPOCH. Made from
# an unpacked tarball it takes that tarball's MANIFEST instead, even where a
# packager's own repository holds the tree with files of its own (debian/):
# the project's checkout never has a MANIFEST, which only a release adds.
# Included by cpack_source.cmake, which sets those five.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()
find_program(GIT git)
find_program(TAR NAMES gtar tar)
find_program(GZIP gzip)
if(NOT TAR OR NOT GZIP)
  message(FATAL_ERROR "a source release needs GNU tar and gzip")
endif()
set(made "${OUTPUT}.made")
file(REMOVE_RECURSE "${made}")
file(MAKE_DIRECTORY "${made}")
# The files this release adds, made again each time.
set(added MANIFEST exam.spec)
set(failed 1)
if(EXISTS "${SOURCE}/MANIFEST")
  file(READ "${SOURCE}/MANIFEST" files)
  set(failed 0)
elseif(GIT AND EXISTS "${SOURCE}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE}" -c core.quotepath=off ls-files
    OUTPUT_VARIABLE files ERROR_VARIABLE why RESULT_VARIABLE failed)
else()
  set(why "neither a git checkout nor an unpacked release with its MANIFEST")
endif()
if(failed)
  file(REMOVE_RECURSE "${made}")
  message(FATAL_ERROR "${SOURCE}: no list of the release's files: ${why}")
endif()
string(REGEX MATCHALL "[^\n]+" files "${files}")
list(REMOVE_ITEM files ${added})
list(JOIN files "\n" from_source)
list(JOIN added "\n" from_here)
file(WRITE "${OUTPUT}.files" "${from_source}\n")
file(WRITE "${made}/MANIFEST" "${from_source}\n${from_here}\n")
configure_file("${SPEC}" "${made}/exam.spec" COPYONLY)
execute_process(
  COMMAND "${TAR}" --sort=name --format=gnu --mtime=@${EPOCH} --owner=0 --group=0
    --numeric-owner --mode=u+rw,go=rX,a-s --transform "s,^,${PREFIX}/," -cf -
    -C "${SOURCE}" --verbatim-files-from --files-from "${OUTPUT}.files" -C "${made}" ${added}
  COMMAND "${GZIP}" -9n
  OUTPUT_FILE "${OUTPUT}.part" ERROR_VARIABLE why RESULTS_VARIABLE failed)
file(REMOVE "${OUTPUT}.files")
file(REMOVE_RECURSE "${made}")
if(NOT failed STREQUAL "0;0")
  file(REMOVE "${OUTPUT}.part")
  message(FATAL_ERROR "${OUTPUT}: tar or gzip failed: ${why}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
