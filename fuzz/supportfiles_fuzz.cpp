// Reads the input with one of the support-file readers (its first byte picks which), and
// aborts where fuzz/supportfiles_check.h finds the result broken.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include <boost/log/core.hpp>

#include "fuzz/supportfiles_check.h"
#include "platform/dialogs/messagebox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::getenv("ZT_FUZZ_LOG")) boost::log::core::get()->set_logging_enabled(false);
    // A damaged file is reported in a message box; here nobody is there to answer it.
    owl::SetMessageBoxDriver([](const owl::TMessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto failure = zt::fuzz::CheckSupportFile(std::span(data, size));
    if (failure.empty()) return 0;
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
}
