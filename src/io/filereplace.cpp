#include "io/filereplace.h"

#include <atomic>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace zt::io {

namespace {

// Beside the target, so that the rename stays on one file system; named by the process and a
// counter, so that two saves never share one.
// A file left over by a save that died is passed by.
std::filesystem::path ScratchPathFor(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter = 0;
    for (;;) {
        auto scratch = path;
        scratch += ".writing-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        std::error_code error;
        if (!std::filesystem::exists(scratch, error)) return scratch;
    }
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto scratch = ScratchPathFor(path);
    bool written = false;
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            out.close();
            written = !out.fail();
        }
    }
    std::error_code error;
    if (written) std::filesystem::rename(scratch, path, error);
    if (written && !error) return true;
    std::filesystem::remove(scratch, error);
    return false;
}

}  // namespace zt::io
