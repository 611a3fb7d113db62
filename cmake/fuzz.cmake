# Fuzz targets, only in a build made for them (scripts/fuzz): clang with -DZT_FUZZ=ON and the
# sanitizers in CMAKE_CXX_FLAGS, so that the whole library is checked.
option(ZT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ZT_FUZZ)
  foreach(target songfile_fuzz midifile_fuzz supportfiles_fuzz sysex_fuzz clipboard_fuzz)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE ztlib)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
