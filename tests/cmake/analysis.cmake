# The runner's tests check its JSON report against the schema in data/.
target_compile_definitions(test_app PRIVATE ZEPHYRANT_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
