# The ten sound clips are synthesised at build time by a generator of ours and embedded as :/sounds/NAME.wav.
set(ZEPHYRANT_SOUNDS CHAIN COASTER SCREAM1 SCREAM2 OUCH0 OUCH1 OUCH2 OUCH3 OUCH4 OUCH5)
set(SOUNDS_DIR ${CMAKE_BINARY_DIR}/sounds)

add_executable(zephyrant-soundgen src/tools/zephyrant-soundgen.cpp)
target_include_directories(zephyrant-soundgen PRIVATE src)

set(SOUND_FILES "")
set(SOUND_ENTRIES "")
foreach(name ${ZEPHYRANT_SOUNDS})
  list(APPEND SOUND_FILES ${SOUNDS_DIR}/${name}.wav)
  string(APPEND SOUND_ENTRIES "    <file alias=\"${name}.wav\">${SOUNDS_DIR}/${name}.wav</file>\n")
endforeach()

# Rerunning the generator whenever it is rebuilt keeps the clips in step with its source.
add_custom_command(OUTPUT ${SOUND_FILES}
  COMMAND zephyrant-soundgen ${SOUNDS_DIR}
  DEPENDS zephyrant-soundgen
  COMMENT "Synthesising the sound clips"
  VERBATIM)

# Written only when its text changes; rcc depends on the clips it lists.
file(CONFIGURE OUTPUT ${SOUNDS_DIR}/sounds.qrc
  CONTENT "<RCC>\n  <qresource prefix=\"/sounds\">\n${SOUND_ENTRIES}  </qresource>\n</RCC>\n")
qt6_add_resources(ZEPHYRANT_GENERATED_RESOURCES ${SOUNDS_DIR}/sounds.qrc)
