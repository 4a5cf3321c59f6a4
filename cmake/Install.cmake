# What `cmake --install` puts under the prefix: the program and the runner, the desktop entry, the icon,
# the track files' MIME type and the sample tracks, where the installed program looks for them.
install(TARGETS zephyrant zephyrant-ride RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/zephyrant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/zephyrant.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/zephyrant.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${ZEPHYRANT_SAMPLE_TRACKS} DESTINATION ${CMAKE_INSTALL_DATADIR}/zephyrant/tracks)
