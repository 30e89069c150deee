# Run by cpack --config CPackSourceConfig.cmake: the source release that
# dist.cmake makes, written where cpack collects its packages.
set(SOURCE "${CPACK_EXAM_SOURCE_DIR}")
set(PREFIX "${CPACK_PACKAGE_FILE_NAME}")
set(EPOCH "${CPACK_EXAM_RELEASE_EPOCH}")
set(SPEC "${CPACK_EXAM_SPEC}")
set(OUTPUT "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.tar.gz")
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
include("${CMAKE_CURRENT_LIST_DIR}/dist.cmake")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${OUTPUT}")
