/*
 * Loads and saves a system exclusive message as raw bytes, with the same message check applied in
 * both directions. Failures are returned as sentences for the user instead of being thrown, and a
 * result with an error carries no bytes.
 */
#include "io/sysexfile.h"

#include <fstream>
#include <system_error>

#include "core/filereplace.h"

namespace zt::io {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kStatusBit = 0x80;

std::string SysExFileName(const std::filesystem::path& path) {
    return "\"" + path.filename().string() + "\"";
}

}  // namespace

bool IsOneSysExMessage(std::span<const std::uint8_t> bytes) {
    // A lone F7 fails the size test, while F0 F7 and 41 F7 both pass.
    if (bytes.size() < 2 || bytes.back() != kSysExEnd) return false;
    const auto first = bytes.front() == kSysExStart ? 1u : 0u;
    // The last byte is left out, as it is known to be F7. An F0 or F7 further in has the status
    // bit set, so two messages in a row are refused.
    for (std::size_t i = first; i + 1 < bytes.size(); ++i) {
        if (bytes[i] & kStatusBit) return false;
    }
    return true;
}

SysExFileResult ReadSysExFile(const std::filesystem::path& path) {
    const auto name = SysExFileName(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {{}, name + " is not a file that can be read."};
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {{}, name + " cannot be read."};
    if (size == 0) return {{}, name + " is empty."};
    // Checked before the buffer is allocated; exactly 65536 bytes are still accepted.
    if (size > kLargestSysExFile) {
        return {{},
                name + " is larger than " + std::to_string(kLargestSysExFile / 1024) +
                    " KB; a system exclusive file holds one message."};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // A file that shrank after its size was taken gives a short read and is reported as
    // unreadable.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)) ||
        in.gcount() != static_cast<std::streamsize>(size)) {
        return {{}, name + " cannot be read."};
    }
    if (!IsOneSysExMessage(bytes)) {
        return {{},
                name +
                    " does not hold one system exclusive message: it must end with F7, and only the "
                    "first byte may be F0."};
    }
    return {std::move(bytes), {}};
}

std::string WriteSysExFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Checked before the path is touched, so a refused message leaves an existing file as it was.
    if (!IsOneSysExMessage(bytes)) {
        return "The message is not one system exclusive message (it must end with F7, and only the first byte may "
               "be F0), so it was not saved.";
    }
    if (IsWriteProtected(path)) return SysExFileName(path) + " is read-only, so it was not saved.";
    if (!ReplaceFileContents(path, bytes)) return SysExFileName(path) + " could not be written.";
    return {};
}

}  // namespace zt::io
