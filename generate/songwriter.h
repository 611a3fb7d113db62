#pragma once
// The frame of the programs that write built songs with the program's own song-file writer:
//
//     PROGRAM OUTPUT [GUITAR_CHORD_LIST]
//
// With the guitar chord list ("zt_tabs.lst") the chord names carry their diagrams.

#include <filesystem>
#include <functional>

namespace zt {
class Context;
}

namespace zt::songs {

// Builds a song in a new context and writes it at the path, making its folder; says why not on
// standard error.
using SongWrite =
    std::function<bool(const std::filesystem::path& path, const std::function<void(Context&)>& build)>;

// Sets up what building songs needs (the notes measure their glyphs through the window
// toolkit's fonts), then lets `writeAll` write its songs under OUTPUT. Returns the program's exit
// code: 2 for a wrong command line, 1 when a song was not written.
int RunSongWriter(int argc, char** argv, const char* program,
                  const std::function<bool(const std::filesystem::path& output, const SongWrite& write)>& writeAll);

}  // namespace zt::songs
