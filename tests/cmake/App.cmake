# The window's tests run the program itself, for what it answers on its command line, and the built ride
# runner, whose rides they compare with the window's own and whose JSON report they check against the
# schema in data/ on a sample track in tracks/.
add_dependencies(test_app zephyrant zephyrant-ride)
target_compile_definitions(test_app PRIVATE ZEPHYRANT_PROGRAM="$<TARGET_FILE:zephyrant>"
  ZEPHYRANT_RIDE="$<TARGET_FILE:zephyrant-ride>" ZEPHYRANT_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  ZEPHYRANT_TRACKS_DIR="${CMAKE_SOURCE_DIR}/tracks" ZEPHYRANT_GOLDEN_DIR="${CMAKE_SOURCE_DIR}/tests/golden")
# The runner's parameters, given to a ride controller in the tests' own process.
target_sources(test_app PRIVATE ${CMAKE_SOURCE_DIR}/src/tools/RideParameters.cpp)

# The golden rides: the runner's rows, reports, sweeps and saves as recorded (tests/golden/golden.py
# --record writes them anew).
add_test(NAME GoldenRides.RunnerOutputsAsRecorded
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/golden/golden.py --runner $<TARGET_FILE:zephyrant-ride>
    --tracks ${CMAKE_SOURCE_DIR}/tracks)
