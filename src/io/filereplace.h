#pragma once
// Writing a whole file without losing the old one: the new bytes go to a file beside it, which
// takes the old one's place only once every byte was written.

#include <cstdint>
#include <filesystem>
#include <span>

namespace zt::io {

// False when the file could not be written; the old file, if any, is then as it was.
bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace zt::io
