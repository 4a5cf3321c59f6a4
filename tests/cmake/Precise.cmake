# The precise model's tests, its golden ride's printer and its benchmark, on the engine alone.
file(GLOB ZEPHYRANT_PRECISE_TESTS CONFIGURE_DEPENDS tests/precise/*Test.cpp)
add_executable(test_precise ${ZEPHYRANT_PRECISE_TESTS})
target_include_directories(test_precise PRIVATE tests)
target_link_libraries(test_precise PRIVATE zephyrant_sim GTest::gtest GTest::gtest_main)
target_compile_definitions(test_precise PRIVATE
  ZEPHYRANT_PRECISE_GOLDEN="${CMAKE_SOURCE_DIR}/tests/precise/data/camelback-rows.csv")
gtest_discover_tests(test_precise DISCOVERY_MODE PRE_TEST)

# Prints the golden ride's rows, for scripts/record-goldens.
add_executable(precise-golden-rows tests/precise/GoldenRows.cpp)
target_include_directories(precise-golden-rows PRIVATE tests)
target_link_libraries(precise-golden-rows PRIVATE zephyrant_sim)

if(NOT ZEPHYRANT_SANITIZE)
  find_package(benchmark REQUIRED)
  add_executable(bench_precise bench/bench_precise.cpp)
  target_include_directories(bench_precise PRIVATE tests)
  target_link_libraries(bench_precise PRIVATE zephyrant_sim benchmark::benchmark)
endif()
