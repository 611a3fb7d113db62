# The MIDI file fuzz target, only in a build made for it (scripts/fuzz-midifile): Debian's clang
# with -DZT_FUZZ=ON and the sanitizers in CMAKE_CXX_FLAGS, so that the whole library is checked.
option(ZT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ZT_FUZZ)
  add_executable(midifile_fuzz ${CMAKE_SOURCE_DIR}/fuzz/midifile_fuzz.cpp)
  target_link_libraries(midifile_fuzz PRIVATE ztlib)
  target_link_options(midifile_fuzz PRIVATE -fsanitize=fuzzer)
endif()
