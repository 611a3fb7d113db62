# The support lists (patch, drum, record, controller, symbol and guitar chord files), read at
# start-up from the installation's "support" folder: share/zentavo/support when installed,
# resources/support in a build tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/support/ DESTINATION share/zentavo/support
        FILES_MATCHING PATTERN "*.lst")
