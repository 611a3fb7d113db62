/*
 * Runs a song-writing program: checks the arguments, sets up the application and the model's
 * classes, then gives the caller's function a callback that builds and saves one song per call.
 */
#include "generate/songwriter.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <boost/log/core.hpp>

#include "core/context.h"
#include "generate/songbuilder.h"
#include "io/tabfilereader.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"

namespace fs = std::filesystem;

namespace zt::songs {

namespace {

bool Write(const char* program, const fs::path& path, const std::function<void(Context&)>& build,
           const fs::path& chordList) {
    // A new world for each file keeps songs and settings from carrying over to the next.
    SongWorld world;
    if (!chordList.empty()) {
        std::ifstream in(chordList, std::ios::binary);
        const zt::io::TabFileReader reader(
            in, [program](const std::string& text) { std::fprintf(stderr, "%s: %s\n", program, text.c_str()); });
        // Has to precede build, so that chord names find their diagrams.
        world.context->GetSupportLists().guitarTabDefinitions = BuildGuitarTabDefinitions(reader);
    }
    build(*world.context);
    std::error_code error;
    // The error is not examined; if the folder is missing, the save below reports it.
    fs::create_directories(path.parent_path(), error);
    if (!SaveSong(*world.context, path)) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

// Returns 2 for missing arguments, 1 when writeAll reports failure, else 0.
int RunSongWriter(int argc, char** argv, const char* program,
                  const std::function<bool(const fs::path& output, const SongWrite& write)>& writeAll) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT [GUITAR_CHORD_LIST]\n", program);
        return 2;
    }
    // Lives until writeAll returns, so it covers all the building and saving.
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    const fs::path output = argv[1];
    const fs::path chordList = argc > 2 ? fs::path(argv[2]) : fs::path();
    const SongWrite write = [&](const fs::path& path, const std::function<void(Context&)>& build) {
        return Write(program, path, build, chordList);
    };
    return writeAll(output, write) ? 0 : 1;
}

}  // namespace zt::songs
