# The ride engine's library. It must stand without Qt: the configuration stops at a Qt include in it, and
# it links nothing but the C++ library.
file(GLOB ZEPHYRANT_SIM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/sim/*.cpp ${CMAKE_SOURCE_DIR}/src/sim/*.h)
foreach(source ${ZEPHYRANT_SIM_SOURCES})
  file(STRINGS ${source} qt_includes REGEX "#include <Q|#include \"(platform|files|analysis|view|app|undo|charts|tools)/")
  if(qt_includes)
    message(FATAL_ERROR "${source} includes Qt or a layer above the engine: ${qt_includes}")
  endif()
endforeach()
add_library(zephyrant_sim STATIC ${ZEPHYRANT_SIM_SOURCES})
target_include_directories(zephyrant_sim PUBLIC ${CMAKE_SOURCE_DIR}/src)
set_target_properties(zephyrant_sim PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
