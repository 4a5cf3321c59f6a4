# The charts' tests ride the sample tracks in tracks/.
target_compile_definitions(test_charts PRIVATE ZEPHYRANT_TRACKS_DIR="${CMAKE_SOURCE_DIR}/tracks")
