# The window's tests also run the program itself, for what it answers on its command line.
add_dependencies(test_app zephyrant)
target_compile_definitions(test_app PRIVATE ZEPHYRANT_PROGRAM="$<TARGET_FILE:zephyrant>")
