// Pastes the input as the song file the clipboard names, and aborts where
// fuzz/clipboard_check.h finds the paste broken.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include <boost/log/core.hpp>

#include "fuzz/clipboard_check.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/dialogs/messagebox.h"

namespace {

std::filesystem::path g_folder;
// The fast run (scripts/fuzz) sets ZT_FUZZ_CHECK=quick; alone, a file gets the full check.
zt::fuzz::CheckDepth g_depth = zt::fuzz::CheckDepth::Full;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* depth = std::getenv("ZT_FUZZ_CHECK");
    if (depth && std::string(depth) == "quick") g_depth = zt::fuzz::CheckDepth::Quick;
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    owl::SetMessageBoxDriver([](const owl::TMessageBoxRequest&) { return IDOK; });
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    // Each input is written to a file, as a copy leaves one. On a disk the file system writes a
    // file out when it is cut short and closed again: an eighth of the run's time went to that.
    // Memory-backed /dev/shm, where there is one, takes the file without.
    std::error_code error;
    const auto base = std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path();
    g_folder = base / ("zt-fuzz-clipboard-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    // Memory the system keeps until the file goes: gone with the run.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made at the first input, after the classes are installed; kept for the process.
    static zt::fuzz::CheckContext pasting;
    static zt::fuzz::CheckContext readingBack;
    const auto failure = zt::fuzz::CheckClipboardSong(std::span(data, size), g_folder, pasting, readingBack, g_depth);
    if (failure.empty()) return 0;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
}
