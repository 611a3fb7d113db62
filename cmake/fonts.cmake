# The two symbol fonts of the score, generated from Debian's font packages at build time.
# The platform layer registers them from ${CMAKE_BINARY_DIR}/fonts (its ZT_BINARY_DIR).
set(ZT_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(ZT_FONT_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/make-music-fonts.py)
set(ZT_FONT_TABLE ${CMAKE_SOURCE_DIR}/scripts/music-font-glyphs.txt)
set(ZT_FONT_FILES ${ZT_FONT_DIR}/ZTWSymbols.otf ${ZT_FONT_DIR}/ZTWGuitarTabs.otf)

# fontforge's Python module comes with Debian's python3-fontforge, for the system's python only.
find_program(ZT_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZT_SYSTEM_PYTHON)
  message(FATAL_ERROR "/usr/bin/python3 is needed to build the music fonts (install python3-fontforge)")
endif()

add_custom_command(
  OUTPUT ${ZT_FONT_FILES}
  # fontforge talks a lot on stderr; keep it in a log and show it only when the script fails.
  COMMAND sh -c "\"$0\" \"$1\" \"$2\" \"$3\" >\"$3.log\" 2>&1 || { cat \"$3.log\"; exit 1; }"
          ${ZT_SYSTEM_PYTHON} ${ZT_FONT_SCRIPT} ${ZT_FONT_TABLE} ${ZT_FONT_DIR}
  DEPENDS ${ZT_FONT_SCRIPT} ${ZT_FONT_TABLE}
  COMMENT "Generating the music fonts"
  VERBATIM)
add_custom_target(zt_music_fonts DEPENDS ${ZT_FONT_FILES})
add_dependencies(ztlib zt_music_fonts)

# Installed beside the program: share/zentavo/fonts, where the platform layer looks first.
install(FILES ${ZT_FONT_FILES} ${ZT_FONT_DIR}/ZTW-fonts-LICENCE.txt DESTINATION share/zentavo/fonts)
