# cmake -DPACKAGE=file.deb -DOUT=dir -P PackageTree.cmake: the package's files unpacked into OUT, as a
# system holds them, and AppStream's check of that tree, which reads the store listing together with the
# desktop entry it launches: not even a hint may come of it.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND dpkg-deb -x ${PACKAGE} ${OUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND appstreamcli validate-tree --pedantic --no-net ${OUT}
  OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE status)
file(REMOVE_RECURSE ${OUT})
if(NOT status EQUAL 0 OR said MATCHES "(^|\n) *[EWIP]: ")
  message(FATAL_ERROR "appstreamcli validate-tree: ${said}")
endif()
