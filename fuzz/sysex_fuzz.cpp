// Loads the input as a system exclusive file and reads it as the dialog's text, and aborts
// where fuzz/sysex_check.h finds either broken.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include <boost/log/core.hpp>

#include "fuzz/sysex_check.h"

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    g_folder = std::filesystem::temp_directory_path() / ("zt-fuzz-sysex-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span input(data, size);
    auto failure = zt::fuzz::CheckSysExFile(input, g_folder);
    if (failure.empty()) failure = zt::fuzz::CheckSysExText(input);
    if (failure.empty()) return 0;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
}
