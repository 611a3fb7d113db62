// Reads the input as a Standard MIDI File, and aborts where the reader, the import or the
// export breaks what fuzz/midifile_check.h asks of them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include <boost/log/core.hpp>

#include "fuzz/midifile_check.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"

namespace {

// The fast run (scripts/fuzz) sets ZT_FUZZ_CHECK=quick; alone, a file gets the full check.
zt::fuzz::CheckDepth g_depth = zt::fuzz::CheckDepth::Full;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* depth = std::getenv("ZT_FUZZ_CHECK");
    if (depth && std::string(depth) == "quick") g_depth = zt::fuzz::CheckDepth::Quick;
    // Every meta event is logged; at fuzzing speed that is all the time spent. ZT_FUZZ_LOG keeps
    // the log, to see what the import made of one input.
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made at the first input, after the classes are installed; kept for the process.
    static zt::fuzz::CheckContext context;
    const auto check = zt::fuzz::CheckMidiFile(std::span(data, size), context, g_depth);
    if (check.failure.empty()) return 0;
    std::fprintf(stderr, "%s\n", check.failure.c_str());
    std::abort();
}
