# The Python module's tests (tests/python/), with pytest, against the built runner; and the module of an
# install, imported from the prefix.
if(NOT TARGET _zephyrant)
  return()
endif()
add_test(NAME Python.ModuleAgainstTheRunner
  COMMAND ${ZEPHYRANT_PYTHON} -m pytest -q -p no:cacheprovider ${CMAKE_SOURCE_DIR}/tests/python)
set_tests_properties(Python.ModuleAgainstTheRunner PROPERTIES
  ENVIRONMENT "PYTHONPATH=${CMAKE_BINARY_DIR}/python;ZEPHYRANT_RIDE=$<TARGET_FILE:zephyrant-ride>;ZEPHYRANT_TRACKS=${CMAKE_SOURCE_DIR}/tracks;ZEPHYRANT_EXAMPLES=${CMAKE_SOURCE_DIR}/examples;MPLBACKEND=Agg"
  # The Dask test starts worker processes of its own.
  PROCESSORS 4)

add_test(NAME Python.ImportedFromTheInstall
  COMMAND ${ZEPHYRANT_PYTHON} -c "import zephyrant; assert zephyrant.builtin().ride().ended")
set_tests_properties(Python.ImportedFromTheInstall PROPERTIES FIXTURES_REQUIRED installed
  ENVIRONMENT "PYTHONPATH=${INSTALL_TEST_PREFIX}/lib/python3/dist-packages")
target_compile_definitions(test_install PRIVATE ZEPHYRANT_PYTHON_FILES=${ZEPHYRANT_PYTHON_FILES})
