// Writes the songs the program ships, with the program's own song-file writer:
//
//     zt_make_songs OUTPUT [GUITAR_CHORD_LIST]
//
// makes OUTPUT/templates/zt.ztw (the prototype song of File New) and the example songs in
// OUTPUT/music. With the guitar chord list ("zt_tabs.lst") the chord names carry their
// diagrams. Run at build time; the installation takes both folders as they are.

#include <filesystem>

#include "generate/examplesongs.h"
#include "generate/songwriter.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    return zt::songs::RunSongWriter(argc, argv, "zt_make_songs", [](const fs::path& output, const auto& write) {
        return write(output / "templates" / "zt.ztw", zt::songs::BuildPrototypeSong) &&
               write(output / "music" / "evening-song.ztw", zt::songs::BuildMelodyWithChords) &&
               write(output / "music" / "little-waltz.ztw", zt::songs::BuildPianoPiece);
    });
}
