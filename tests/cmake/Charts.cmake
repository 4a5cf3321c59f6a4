# The charts' tests ride the sample tracks in tracks/.
target_compile_definitions(test_charts PRIVATE ZEPHYRANT_TRACKS_DIR="${CMAKE_SOURCE_DIR}/tracks")
# Resizing the charts on a real X server, where the window's size and its device pixel ratio are the
# screen's, at ratio 1 and 2.
find_program(XVFB_RUN xvfb-run REQUIRED)
foreach(ratio 1 2)
  add_test(NAME ChartsResizeOnX.ratio${ratio}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24 -nolisten tcp" $<TARGET_FILE:test_charts> --gtest_filter=RideChartsResize*)
  set_tests_properties(ChartsResizeOnX.ratio${ratio} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${ratio}"
    RESOURCE_LOCK xvfb)
endforeach()
