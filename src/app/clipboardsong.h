#pragma once
// The song file the clipboard names (Paste and Paste Special): the clipboard is shared with
// every program, so its text is only a claim until the path is checked; the file is then
// merged into the current song as one undoable operation.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/midifilter.h"

namespace zt {

class Context;

// A song on the clipboard larger than this is not a copy of ours.
inline constexpr std::uintmax_t kMaxClipboardSongBytes = 256u * 1024 * 1024;

// Empty when path names an existing regular file (not a device, a pipe or a folder) of a
// plausible size; else why it is refused, for the user.
[[nodiscard]] std::string CheckClipboardSongPath(const std::filesystem::path& path);

// Merges the checked file into the context's song through the filter of kind, at position;
// the objects it adds are recorded in the open undo operation. False when the file could not
// be read; the page count stays as it was either way.
[[nodiscard]] bool MergeClipboardSong(Context& context, const std::filesystem::path& path, MidiFilterKind kind,
                                      int loaderValue, int position, bool loaderFlag);

}  // namespace zt
