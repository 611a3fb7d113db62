# The support lists (patch, drum, record, controller, symbol and guitar chord files), read at
# start-up from the installation's "support" folder: share/zentavo/support when installed,
# resources/support in a build tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/support/ DESTINATION share/zentavo/support
        FILES_MATCHING PATTERN "*.lst")

# In a build tree the program finds the installation's files in share/zentavo under the build
# folder (below), and as a last resort the support lists in the source tree's resources/.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/contextstartup.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZT_SOURCE_RESOURCES=\"${CMAKE_SOURCE_DIR}/resources\";ZT_BUILD_INSTALLATION=\"${CMAKE_BINARY_DIR}/share/zentavo\""
  SKIP_PRECOMPILE_HEADERS ON)

# The songs the program ships, written at build time by our own song-file writer: the prototype
# song "templates/zt.ztw" that File New starts from, and the example songs of "music" that the
# first run copies to the user. In a build tree they lie, with a copy of the support lists, in
# share/zentavo under the build folder: the layout of an installation.
set(ZT_BUILD_INSTALLATION ${CMAKE_BINARY_DIR}/share/zentavo)
add_library(zt_songmaking STATIC ${CMAKE_SOURCE_DIR}/generate/songbuilder.cpp
  ${CMAKE_SOURCE_DIR}/generate/examplesongs.cpp ${CMAKE_SOURCE_DIR}/generate/songwriter.cpp)
target_link_libraries(zt_songmaking PUBLIC ztlib)
add_executable(zt_make_songs ${CMAKE_SOURCE_DIR}/generate/make_songs.cpp)
target_link_libraries(zt_make_songs PRIVATE zt_songmaking)
# The small songs the song-file and clipboard fuzz runs start from (scripts/fuzz); built with
# the program too, so that it keeps building.
# Its MIDI files are built with the tests' byte builder, which needs nothing of the test framework.
add_executable(zt_fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cpp ${CMAKE_SOURCE_DIR}/tests/support/smf_bytes.cpp)
target_include_directories(zt_fuzz_seeds PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zt_fuzz_seeds PRIVATE zt_songmaking)

set(ZT_SONG_FILES ${ZT_BUILD_INSTALLATION}/templates/zt.ztw
  ${ZT_BUILD_INSTALLATION}/music/evening-song.ztw ${ZT_BUILD_INSTALLATION}/music/little-waltz.ztw)
add_custom_command(
  OUTPUT ${ZT_SONG_FILES}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zt_make_songs>
          ${ZT_BUILD_INSTALLATION} ${CMAKE_SOURCE_DIR}/resources/support/zt_tabs.lst
  DEPENDS zt_make_songs ${CMAKE_SOURCE_DIR}/resources/support/zt_tabs.lst
  COMMENT "Writing the prototype and example songs"
  VERBATIM)
file(GLOB ZT_SUPPORT_LISTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/support/*.lst)
set(ZT_COPIED_SUPPORT_LISTS "")
foreach(list ${ZT_SUPPORT_LISTS})
  get_filename_component(name ${list} NAME)
  add_custom_command(
    OUTPUT ${ZT_BUILD_INSTALLATION}/support/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${list} ${ZT_BUILD_INSTALLATION}/support/${name}
    DEPENDS ${list}
    VERBATIM)
  list(APPEND ZT_COPIED_SUPPORT_LISTS ${ZT_BUILD_INSTALLATION}/support/${name})
endforeach()
add_custom_target(zt_installation_data ALL DEPENDS ${ZT_SONG_FILES} ${ZT_COPIED_SUPPORT_LISTS})

install(FILES ${ZT_BUILD_INSTALLATION}/templates/zt.ztw DESTINATION share/zentavo/templates)
install(DIRECTORY ${ZT_BUILD_INSTALLATION}/music/ DESTINATION share/zentavo/music FILES_MATCHING PATTERN "*.ztw")
