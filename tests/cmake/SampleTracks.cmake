# The writer of the sample tracks in tracks/, and their place for the tests that ride them.
add_executable(zephyrant-tracks src/tools/zephyrant-tracks.cpp)
target_link_libraries(zephyrant-tracks PRIVATE zephyrant_files)
target_compile_definitions(test_files PRIVATE ZEPHYRANT_TRACKS_DIR="${CMAKE_SOURCE_DIR}/tracks")
