# What `cmake --install` puts under the prefix: the program and the runner with their manual pages, the
# desktop entry, the icon, the track files' MIME type, the store listing, the sample tracks and the user
# guide, where the installed program looks for them; then the Debian package of it all.
include(cmake/Manual.cmake)
install(TARGETS zephyrant zephyrant-ride RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZEPHYRANT_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/zephyrant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zephyrant.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/zephyrant.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(packaging/zephyrant.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZEPHYRANT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ZEPHYRANT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZEPHYRANT_SAMPLE_TRACKS} DESTINATION ${CMAKE_INSTALL_DATADIR}/zephyrant/tracks)
install(FILES docs/guide.md DESTINATION ${CMAKE_INSTALL_DATADIR}/zephyrant/guide)
install(FILES ${ZEPHYRANT_GUIDE_IMAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/zephyrant/guide/images)

include(cmake/Package.cmake)
