# Fuzz targets, only in a build made for them (scripts/fuzz): clang with -DZT_FUZZ=ON and the
# sanitizers in CMAKE_CXX_FLAGS, so that the whole library is checked.
option(ZT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(ZT_FUZZ)
  foreach(target songfile_fuzz midifile_fuzz supportfiles_fuzz sysex_fuzz clipboard_fuzz)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE ztlib)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()

  # Coverage counters only where an input's bytes decide the path: the readers and the model
  # they fill. libFuzzer clears and scans every counter of the program after each input, so the
  # counters of the windows, dialogs, player and drawing, which no input steers, cost each run
  # its time and find nothing. The address and undefined-behaviour checks stay on everywhere.
  set(ZT_FUZZ_UNCOVERED_FOLDERS app display dlg play tools
      CACHE STRING "Folders of src/ built without the fuzzer's coverage counters")
  # What a target reads its input with, though it lives among the windows.
  set(ZT_FUZZ_COVERED_SOURCES src/app/clipboardsong.cpp src/dlg/sysexdlg.cpp
      CACHE STRING "Sources of those folders that keep their coverage counters")
  set(ZT_FUZZ_NO_COVERAGE -fno-sanitize=fuzzer-no-link)
  target_compile_options(zt_platform PRIVATE ${ZT_FUZZ_NO_COVERAGE})

  get_target_property(zt_fuzz_model_sources zt_model SOURCES)
  set(zt_fuzz_uncovered "")
  foreach(folder IN LISTS ZT_FUZZ_UNCOVERED_FOLDERS)
    set(found ${zt_fuzz_model_sources})
    list(FILTER found INCLUDE REGEX "/src/${folder}/")
    list(APPEND zt_fuzz_uncovered ${found})
  endforeach()
  foreach(source IN LISTS ZT_FUZZ_COVERED_SOURCES)
    list(REMOVE_ITEM zt_fuzz_uncovered ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  if(zt_fuzz_uncovered)
    list(REMOVE_ITEM zt_fuzz_model_sources ${zt_fuzz_uncovered})
    set_property(TARGET zt_model PROPERTY SOURCES ${zt_fuzz_model_sources})
    # Their own object library: one set of flags per unity batch and precompiled header.
    add_library(zt_uncovered_model OBJECT ${zt_fuzz_uncovered})
    target_link_libraries(zt_uncovered_model PRIVATE zt_model)
    target_compile_options(zt_uncovered_model PRIVATE ${ZT_FUZZ_NO_COVERAGE})
    get_target_property(zt_fuzz_headers zt_model PRECOMPILE_HEADERS)
    target_precompile_headers(zt_uncovered_model PRIVATE ${zt_fuzz_headers})
    target_sources(ztlib PRIVATE $<TARGET_OBJECTS:zt_uncovered_model>)
    zt_unity_build(zt_uncovered_model)
  endif()
endif()
