// Counts the symbols that collide on the printed pages of songs: each song (.ztw) or MIDI file
// is opened as File > Open opens it, every page laid out and drawn as it prints, and the pairs
// of overlapping symbols counted by kind (the rules are in layoutcheck.h).
//
//   build/bench/layout_check [--auto-layout] [--list] [--pictures DIR [--pages N] [--dpi N]] FILE...
//
// --auto-layout runs Auto Layout at its default steps on the whole song first, as the command
// does. --list prints every colliding pair under its file: the page, the kinds, and the two
// symbols' ticks, staves and ink boxes in page units (1/50 mm); every bar not adding up, every
// passage beyond three ledger lines and every two strokes of one key at one tick of a voice
// (unison strokes), by voice, bar and tick; every needless tie: its
// bar, place, pitch, stave, track and the two tied lengths; and every page before the song's last ones
// left more than a third blank under its music, with the blank share. --pictures writes the first N
// pages (4 unless --pages says) of each file as it prints, DIR/NAME-PAGE.png, to look at, at
// 80 dots to the inch unless --dpi says.
//
// One line per file with its page count and the counts by kind, then the counts of written
// music a pianist would call wrong (notationcounts.h), one line each; after all files the
// totals of those, "pages over a third blank: N", and "collisions: N" last. The exit status is
// 0 when N is 0, 1 when something collides, 2 when a file could not be opened.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "layoutcheck.h"
#include "notationcounts.h"

#include "core/logging.h"
#include "display/displayclasses.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/application.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    bool autoLayout = false;
    bool list = false;
    zt::layoutcheck::Pictures pictures;
    std::vector<std::string> files;
};

Options ReadOptions(int argc, char** argv) {
    Options options;
    options.pictures.pages = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--auto-layout") == 0)
            options.autoLayout = true;
        else if (std::strcmp(argv[i], "--list") == 0)
            options.list = true;
        else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            options.pictures.folder = fs::absolute(argv[++i]);
        else if (std::strcmp(argv[i], "--pages") == 0 && i + 1 < argc)
            options.pictures.pages = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--dpi") == 0 && i + 1 < argc)
            options.pictures.dotsPerInch = std::atoi(argv[++i]);
        else if (argv[i][0] == '-')
            return {};  // an option it does not know: the usage says which it does
        else
            options.files.emplace_back(argv[i]);
    }
    return options;
}

// A fresh home, so that the user's settings do not change the layout.
std::string MakeHome() {
    std::string pattern = (fs::temp_directory_path() / "zt-layout-check-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    if (options.files.empty()) {
        std::fprintf(stderr, "usage: layout_check [--auto-layout] [--list] [--pictures DIR [--pages N] [--dpi N]] FILE...\n");
        return 2;
    }
    owl::TApplication application(argc, argv, /*offscreen=*/true);
    const std::string home = MakeHome();
    if (home.empty()) return 2;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/xdg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home + "/none").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    zt::SetupLogging(home + "/layout_check.log", "error", false, false);
    // Every message box is answered with its first button and told on standard error.
    owl::TMessageBoxDriverScope boxes([](const owl::TMessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        const UINT buttons = request.style & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDOK;
    });
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    zt::InstallDisplayClasses();

    int total = 0;
    int blankPages = 0;
    zt::notationcounts::Counts totals;
    bool failed = false;
    for (const std::string& file : options.files) {
        const fs::path path = fs::absolute(file);
        zt::notationcounts::Counts counts;
        zt::layoutcheck::SongLooks looks;
        if (path.extension() == ".mid" || path.extension() == ".midi") {
            looks.opened = [&counts, &path](zt::IContext& context) {
                counts.notesWithoutANoteOn = zt::notationcounts::NotesWithoutANoteOn(context, path);
            };
        }
        std::vector<std::string> tieLines;
        looks.checked = [&counts, &tieLines, &options](zt::IContext& context) {
            const int beyond = counts.notesWithoutANoteOn;
            counts = zt::notationcounts::CountSong(context);
            counts.notesWithoutANoteOn = beyond;
            if (options.list) tieLines = zt::notationcounts::ListFaults(context);
        };
        const auto report =
            zt::layoutcheck::CheckSongFile(path, home, options.autoLayout, options.list, options.pictures, looks);
        if (!report) {
            std::printf("%s: cannot open\n", file.c_str());
            failed = true;
            continue;
        }
        std::printf("%s\n", zt::layoutcheck::FormatReport(*report).c_str());
        for (const auto& pair : report->pairs) std::printf("%s\n", zt::layoutcheck::FormatPair(pair).c_str());
        for (const std::string& line : tieLines) std::printf("%s\n", line.c_str());
        if (options.list) {
            for (const std::string& line : zt::layoutcheck::ListBlankPages(*report)) std::printf("%s\n", line.c_str());
        }
        std::printf("%s\n", zt::notationcounts::FormatCounts(counts).c_str());
        std::fflush(stdout);
        total += report->total;
        blankPages += report->blankPages;
        totals += counts;
    }
    std::printf("%s\n", zt::notationcounts::FormatCounts(totals).c_str());
    std::printf("pages over a third blank: %d\n", blankPages);
    std::printf("collisions: %d\n", total);
    zt::ShutdownLogging();
    fs::remove_all(home);
    if (failed) return 2;
    return total > 0 ? 1 : 0;
}
