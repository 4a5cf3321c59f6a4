# cmake -DBUILD=dir -DPREFIX=dir -P InstallInto.cmake: a fresh install of the build into the prefix,
# stripped as a package installs it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
