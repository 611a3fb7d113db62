# Fuzz targets, only in a build made for them (scripts/fuzz-songfile): Debian's clang with
# -DZT_FUZZ=ON and the sanitizers in CMAKE_CXX_FLAGS, so that the whole library is checked.
option(ZT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ZT_FUZZ)
  add_executable(songfile_fuzz ${CMAKE_SOURCE_DIR}/fuzz/songfile_fuzz.cpp)
  target_link_libraries(songfile_fuzz PRIVATE ztlib)
  target_link_options(songfile_fuzz PRIVATE -fsanitize=fuzzer)
endif()
