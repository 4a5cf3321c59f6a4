# The layers of the program, one library each, from the ground up: the ride engine (sim, with both motion
# models; C++ alone), the track files and the ride report (Qt Core), then the window's rooms in one
# library. A layer includes
# only the layers below it: the configuration stops at an include that points up, and at a Qt include in
# the engine.
function(zephyrant_check_includes folder forbidden)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} upward REGEX "#include [<\"](${forbidden})")
    if(upward)
      message(FATAL_ERROR "${source} includes what lies above its layer: ${upward}")
    endif()
  endforeach()
endfunction()

set(ZEPHYRANT_WINDOW_ROOMS "platform/|view/|app/|undo/|charts/|ui_")
zephyrant_check_includes(sim "Q|files/|analysis/|tools/|${ZEPHYRANT_WINDOW_ROOMS}")
zephyrant_check_includes(sim/precise "Q|files/|analysis/|tools/|${ZEPHYRANT_WINDOW_ROOMS}")
zephyrant_check_includes(files "analysis/|tools/|${ZEPHYRANT_WINDOW_ROOMS}")
zephyrant_check_includes(analysis "tools/|${ZEPHYRANT_WINDOW_ROOMS}")
# The tools stand on the engine, the files and the report; the runner paces with the window's clock.
zephyrant_check_includes(tools "view/|app/|undo/|charts/|ui_|platform/([^C]|C[^l])")

function(zephyrant_layer name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

zephyrant_layer(zephyrant_sim sim)
zephyrant_layer(zephyrant_files files)
target_link_libraries(zephyrant_files PUBLIC zephyrant_sim Qt6::Core)
zephyrant_layer(zephyrant_analysis analysis)
target_link_libraries(zephyrant_analysis PUBLIC zephyrant_files Qt6::Core)
# The built-in acceleration-duration table.
target_sources(zephyrant_analysis PRIVATE ${CMAKE_SOURCE_DIR}/resources/analysis.qrc)
set_target_properties(zephyrant_analysis PROPERTIES AUTORCC ON)
# The clock and the step pacer: plain C++, shared by the window and the runner's real-time rides.
add_library(zephyrant_clock STATIC ${CMAKE_SOURCE_DIR}/src/platform/Clock.cpp)
target_include_directories(zephyrant_clock PUBLIC ${CMAKE_SOURCE_DIR}/src)
