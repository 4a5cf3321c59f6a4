# The view's flushes on a real X server, where a small box goes out as a plain image and a large one
# through Qt's shared-memory flush: what the screen shows, at device pixel ratio 1 and 2. Each run has an
# X server of its own; the lock keeps two from picking the same display number at once.
find_program(XVFB_RUN xvfb-run REQUIRED)
foreach(ratio 1 2)
  add_test(NAME PaintBoxOnX.ratio${ratio}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp" $<TARGET_FILE:test_platform> --gtest_filter=PaintBox.*)
  set_tests_properties(PaintBoxOnX.ratio${ratio} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_SCALE_FACTOR=${ratio}"
    RESOURCE_LOCK xvfb)
endforeach()
