# cmake -DBUILD=dir -DPREFIX=dir -P InstallInto.cmake: a fresh install of the build into the prefix.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} COMMAND_ERROR_IS_FATAL ANY)
