# cmake -DBUILD=dir -DOUT=dir -P PackageInto.cmake: the build's Debian package, made afresh in OUT.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack --config ${BUILD}/CPackConfig.cmake -B ${OUT} WORKING_DIRECTORY ${BUILD}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
