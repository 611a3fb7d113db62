# The desktop entry and the song file type, for the install target.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zentavo.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zentavo-song.xml DESTINATION share/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/zentavo.svg DESTINATION share/icons/hicolor/scalable/apps)
