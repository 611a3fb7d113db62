// Reads the input as a native song file from memory, and aborts where the reader or the
// writer breaks what fuzz/songfile_check.h asks of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include <boost/log/core.hpp>

#include "fuzz/songfile_check.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"

namespace {

// With ZT_FUZZ_DUMP naming a folder, the files of a failed round trip are kept there to compare.
void Dump(const char* name, const std::vector<std::uint8_t>& bytes) {
    const char* folder = std::getenv("ZT_FUZZ_DUMP");
    if (!folder) return;
    const std::string path = std::string(folder) + "/" + name;
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

// The fast run (scripts/fuzz) sets ZT_FUZZ_CHECK=quick; alone, a file gets the full check.
zt::fuzz::CheckDepth g_depth = zt::fuzz::CheckDepth::Full;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* depth = std::getenv("ZT_FUZZ_CHECK");
    if (depth && std::string(depth) == "quick") g_depth = zt::fuzz::CheckDepth::Quick;
    // Every damaged record is logged; at fuzzing speed that is all the time spent. ZT_FUZZ_LOG
    // keeps the log, to see what the reader made of one input.
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made at the first input, after the classes are installed; kept for the process.
    static zt::fuzz::CheckContext context;
    const auto check = zt::fuzz::CheckSongFile(std::span(data, size), context, g_depth);
    if (check.failure.empty()) return 0;
    Dump("written", check.written);
    Dump("rewritten", check.rewritten);
    Dump("written-third", check.writtenThird);
    std::fprintf(stderr, "%s\n", check.failure.c_str());
    std::abort();
}
