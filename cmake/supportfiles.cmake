# The support lists (patch, drum, record, controller, symbol and guitar chord files), read at
# start-up from the installation's "support" folder: share/zentavo/support when installed,
# resources/support in a build tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/support/ DESTINATION share/zentavo/support
        FILES_MATCHING PATTERN "*.lst")

# In a build tree the program finds the support files in the source tree's resources/.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/app/contextstartup.cpp PROPERTIES
  COMPILE_DEFINITIONS ZT_SOURCE_RESOURCES="${CMAKE_SOURCE_DIR}/resources" SKIP_PRECOMPILE_HEADERS ON)
