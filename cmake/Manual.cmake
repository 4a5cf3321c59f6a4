# The manual pages, made from the programs' own --help and --version by help2man, so that the options
# are described once, in the programs; dated by the release, so that a rebuild makes the same pages.
find_program(HELP2MAN help2man REQUIRED)
execute_process(COMMAND date -u -d ${ZEPHYRANT_RELEASE_DATE} +%s OUTPUT_VARIABLE ZEPHYRANT_RELEASE_EPOCH
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ZEPHYRANT_MAN_PAGES)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(program zephyrant zephyrant-ride)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZEPHYRANT_RELEASE_EPOCH} QT_QPA_PLATFORM=offscreen
      ASAN_OPTIONS=detect_leaks=0
      ${HELP2MAN} --no-info --no-discard-stderr --include=${CMAKE_SOURCE_DIR}/packaging/${program}.h2m --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/packaging/${program}.h2m
    COMMENT "Writing the manual page of ${program}" VERBATIM)
  list(APPEND ZEPHYRANT_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(man ALL DEPENDS ${ZEPHYRANT_MAN_PAGES})

# The user guide and its pictures, which Help > User guide shows, beside the program in the build tree as
# under the data folder when installed.
file(GLOB ZEPHYRANT_GUIDE_IMAGES CONFIGURE_DEPENDS docs/images/*.png)
configure_file(docs/guide.md ${CMAKE_BINARY_DIR}/guide/guide.md COPYONLY)
foreach(image ${ZEPHYRANT_GUIDE_IMAGES})
  get_filename_component(name ${image} NAME)
  configure_file(${image} ${CMAKE_BINARY_DIR}/guide/images/${name} COPYONLY)
endforeach()
