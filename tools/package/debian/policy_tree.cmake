# Run by CPack on the installed tree before it is packed: the manual pages compressed and the
# changelog added, both with gzip -9n (no name or time stamp, so the same files give the same
# bytes), as Debian's Policy wants them.
set(share "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share")
if(NOT IS_DIRECTORY "${share}/man")
  message(FATAL_ERROR "no manual pages in ${share}")
endif()
file(GLOB_RECURSE pages "${share}/man/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(doc "${share}/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
execute_process(COMMAND gzip -9nc "${CPACK_QB_CHANGELOG}" OUTPUT_FILE "${doc}/changelog.gz"
                COMMAND_ERROR_IS_FATAL ANY)
