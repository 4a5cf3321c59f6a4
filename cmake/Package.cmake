# `make package`: a Debian package of everything the install rules put under the prefix (a part with an
# install rule of its own, such as a Python module, goes in with it), installed under /usr. Its
# dependencies are the shared libraries' packages that dpkg-shlibdeps finds, and the Qt plugins the
# program loads by name: the SVG reader for its icon.
set(ZEPHYRANT_MAINTAINER "Zephyrant developers <zephyrant@example.org>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephyrant)
set(CPACK_PACKAGE_VENDOR "Zephyrant developers")
set(CPACK_PACKAGE_CONTACT ${ZEPHYRANT_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZEPHYRANT_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The Python module's interpreter and NumPy, where it is built.
if(ZEPHYRANT_PYTHON_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${ZEPHYRANT_PYTHON_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "roller-coaster simulator")
# The extended description: CPack puts the summary before it and indents its lines; an empty line parts
# two paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Design a roller-coaster track, a smooth curve through control points that
you drag with the mouse, set the carts and the physics, and watch the train
ride it: up the chain lift, rolling under gravity and friction, hopping off
crests, flying off and crashing.

The window shows the run values with their extremes, ride charts with the
G-force warning bands and a ride report; zephyrant-ride rides tracks without
a window for reports and parameter sweeps.")

# The copyright file and the change log that every Debian package carries.
execute_process(COMMAND date -u -R -d ${ZEPHYRANT_RELEASE_DATE} OUTPUT_VARIABLE ZEPHYRANT_RELEASE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(packaging/changelog.Debian.in ${CMAKE_BINARY_DIR}/doc/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zephyrant)

include(CPack)
