#pragma once
// Writing a whole file without losing the old one: the new bytes go to a file beside it, which
// takes the old one's place only once every byte is on the disk. Songs, exported MIDI files,
// System Exclusive files and the settings are all written so.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zt {

// True when the file exists and its mode bits do not let this user write it. The bits are read
// as a person's desktop reads them, so that a file its owner made read-only stays so for a
// program run as root too, which the system lets write any file: for root only a file without
// any write bit counts.
[[nodiscard]] bool IsWriteProtected(const std::filesystem::path& path);

// Writes the bytes as the whole file at the path. A link is followed: the file it points to is
// replaced and the link stays. A file written over keeps its mode, owner and group; a
// write-protected file, or one in a write-protected folder, is refused. The new file is synced before it takes the old one's place
// and the folder after, so that a power cut leaves the old file or the new one, never an empty
// one. False when the file could not be written; the old file, if any, is then as it was.
// Scratch files of the same target left by writers that no longer run are removed first.
bool ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Why the last ReplaceFileContents of this thread wrote nothing, as a sentence for the person who
// asked ("No space left on device.", "Its folder is read-only."); empty after one that wrote.
[[nodiscard]] std::string LastReplaceFailure();

}  // namespace zt
