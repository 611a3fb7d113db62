#pragma once
// System exclusive files (".syx"): the raw bytes of one message, nothing before or after it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zt::io {

// Larger files are dumps of many messages or no message files at all.
inline constexpr std::uintmax_t kLargestSysExFile = 64 * 1024;

// One message: it ends with F7; it may begin with F0 (the status byte, which an event's data
// leave out); every other byte is a data byte below 0x80.
[[nodiscard]] bool IsOneSysExMessage(std::span<const std::uint8_t> bytes);

struct SysExFileResult {
    std::vector<std::uint8_t> bytes;  // the message, when error is empty
    std::string error;                // what is wrong with the file, for the user
};

// The message in the file; anything but a regular file of one message, at most
// kLargestSysExFile bytes, gives an error and no bytes.
[[nodiscard]] SysExFileResult ReadSysExFile(const std::filesystem::path& path);

// Writes the message as the whole file, replacing an older one only once the new one is
// complete. Empty when saved, else what went wrong, for the user; bytes that are not one
// message are refused, so that what is saved can be loaded again.
[[nodiscard]] std::string WriteSysExFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace zt::io
