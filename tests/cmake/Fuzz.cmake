# The fuzz target of the track file reader: clang only, in a build folder of its own (see
# scripts/test-extra.d), where the reader, the engine and the report are instrumented for coverage.
option(ZEPHYRANT_FUZZ "Build the libFuzzer targets (clang, with ZEPHYRANT_SANITIZE)" OFF)
if(ZEPHYRANT_FUZZ)
  foreach(layer zephyrant_sim zephyrant_files)
    target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  add_executable(TrackFileFuzz tests/fuzz/TrackFileFuzz.cpp)
  target_include_directories(TrackFileFuzz PRIVATE tests)
  target_compile_options(TrackFileFuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(TrackFileFuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(TrackFileFuzz PRIVATE zephyrant_files)
endif()
