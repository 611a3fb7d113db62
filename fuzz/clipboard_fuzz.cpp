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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    owl::SetMessageBoxDriver([](const owl::TMessageBoxRequest&) { return IDOK; });
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    g_folder = std::filesystem::temp_directory_path() / ("zt-fuzz-clipboard-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made at the first input, after the classes are installed; kept for the process.
    static zt::fuzz::CheckContext pasting;
    static zt::fuzz::CheckContext readingBack;
    const auto failure = zt::fuzz::CheckClipboardSong(std::span(data, size), g_folder, pasting, readingBack);
    if (failure.empty()) return 0;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
}
