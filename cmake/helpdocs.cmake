# The help documents of the Help menu: the user guide "zt26.pdf" and the notes on this version
# "readme.pdf", written at build time from their Markdown text in docs/ into the documentation
# folder of the build tree's installation (share/zentavo/documentation), where the program
# looks for them, and installed beside the program's other files.
set(ZT_DOCUMENTATION_DIR ${CMAKE_BINARY_DIR}/share/zentavo/documentation)
add_executable(zt_make_docs ${CMAKE_SOURCE_DIR}/generate/make_docs.cpp)
target_link_libraries(zt_make_docs PRIVATE ztlib)

set(ZT_HELP_DOCUMENTS ${ZT_DOCUMENTATION_DIR}/zt26.pdf ${ZT_DOCUMENTATION_DIR}/readme.pdf)
add_custom_command(
  OUTPUT ${ZT_HELP_DOCUMENTS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zt_make_docs> ${ZT_DOCUMENTATION_DIR}
          ${CMAKE_SOURCE_DIR}/docs/user-guide.md zt26.pdf "Zentavo 2.6 User Guide"
          ${CMAKE_SOURCE_DIR}/docs/whats-new.md readme.pdf "What's New in Zentavo 2.6"
  DEPENDS zt_make_docs ${CMAKE_SOURCE_DIR}/docs/user-guide.md ${CMAKE_SOURCE_DIR}/docs/whats-new.md
  COMMENT "Writing the help documents"
  VERBATIM)
add_custom_target(zt_help_documents ALL DEPENDS ${ZT_HELP_DOCUMENTS})

install(FILES ${ZT_HELP_DOCUMENTS} DESTINATION share/zentavo/documentation)
