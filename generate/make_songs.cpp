// Writes the songs the program ships, with the program's own song-file writer:
//
//     zt_make_songs OUTPUT [GUITAR_CHORD_LIST]
//
// makes OUTPUT/templates/zt.ztw (the prototype song of File New) and the example songs in
// OUTPUT/music. With the guitar chord list ("zt_tabs.lst") the chord names carry their
// diagrams. Run at build time; the installation takes both folders as they are.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <boost/log/core.hpp>

#include "core/context.h"
#include "generate/examplesongs.h"
#include "generate/songbuilder.h"
#include "io/tabfilereader.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"

namespace fs = std::filesystem;

namespace {

bool Write(const fs::path& path, const std::function<void(zt::Context&)>& build, const fs::path& chordList) {
    zt::songs::SongWorld world;
    if (!chordList.empty()) {
        std::ifstream in(chordList, std::ios::binary);
        const zt::io::TabFileReader reader(
            in, [](const std::string& text) { std::fprintf(stderr, "zt_make_songs: %s\n", text.c_str()); });
        world.context->GetSupportLists().guitarTabDefinitions = BuildGuitarTabDefinitions(reader);
    }
    build(*world.context);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (!zt::songs::SaveSong(*world.context, path)) {
        std::fprintf(stderr, "zt_make_songs: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zt_make_songs OUTPUT [GUITAR_CHORD_LIST]\n");
        return 2;
    }
    // The notes measure their glyphs through the window toolkit's fonts.
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    const fs::path output = argv[1];
    const fs::path chordList = argc > 2 ? fs::path(argv[2]) : fs::path();
    const bool ok = Write(output / "templates" / "zt.ztw", zt::songs::BuildPrototypeSong, chordList) &&
                    Write(output / "music" / "evening-song.ztw", zt::songs::BuildMelodyWithChords, chordList) &&
                    Write(output / "music" / "little-waltz.ztw", zt::songs::BuildPianoPiece, chordList);
    return ok ? 0 : 1;
}
