# cmake -DSOURCE=dir -DBUILD=dir -P PackagerConfigure.cmake: with the tests off, the build is configured
# even where GoogleTest and Google Benchmark cannot be found, and it holds the program, the runner, their
# manual pages and the package, and nothing of the tests.
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} --no-warn-unused-cli -S ${SOURCE} -B ${BUILD} -DBUILD_TESTING=OFF
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target help
  OUTPUT_VARIABLE targets COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted zephyrant zephyrant-ride man install package)
  if(NOT targets MATCHES "\\.\\.\\. ${wanted}\n")
    message(FATAL_ERROR "no target ${wanted}")
  endif()
endforeach()
if(targets MATCHES "test_|bench_")
  message(FATAL_ERROR "test or benchmark targets in a build without tests")
endif()
file(REMOVE_RECURSE ${BUILD})
