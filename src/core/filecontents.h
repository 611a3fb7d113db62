#pragma once
// Reading a whole file into memory in one go: the file's size is asked first, so the bytes
// land in a buffer of their size instead of one grown by copying as they come.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zt {

enum class FileReadResult { Read, CannotOpen, CannotRead };

// Replaces the bytes with the whole file's. A file that grows or shrinks while it is read is
// read as far as it goes.
FileReadResult ReadFileContents(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

}  // namespace zt
