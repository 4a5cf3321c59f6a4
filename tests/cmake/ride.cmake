# The window's tests also run the built ride runner and compare its rides with the window's own.
add_dependencies(test_app zephyrant-ride)
target_compile_definitions(test_app PRIVATE ZEPHYRANT_RIDE="$<TARGET_FILE:zephyrant-ride>")
