// The song file dialogs: the string-table filters and extension, the title and the folder.

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "io/filedialogs.h"
#include "platform/dialogs/opensavedialog.h"
#include "support/env_scope.h"
#include "support/song_world.h"
#include "support/temp_dir.h"

namespace {

TEST(SongFileDialogs, OpenOffersTheSongFilterInTheLoadFolder) {
    zt::test::SongWorld world;
    zt::test::TempDir songs;
    // Fatal on failure, since the next line dereferences the pointer.
    ASSERT_NE(world.context.GetAppSettings(), nullptr);
    world.context.GetAppSettings()->loadDataFolder = songs.Path();
    owl::TOpenSaveData seen;
    // Starts as true so that the later check for false also proves the driver ran.
    bool wasSave = true;
    owl::TFileDialogDriverScope driver([&](bool save, owl::TOpenSaveData& data) {
        // Copied before the file name is filled in, so it holds what the dialog was offered.
        seen = data;
        wasSave = save;
        data.fileName = "/tmp/picked.ztw";
        return IDOK;
    });
    EXPECT_EQ(zt::ShowOpenMusicFileDialog(&world.context, nullptr, nullptr, ""), "/tmp/picked.ztw");
    EXPECT_FALSE(wasSave);
    // The filter is a run of label and pattern-list pairs, each part ended by a bar; filterIndex
    // counts the pairs from 1.
    EXPECT_EQ(seen.filter,
              "Music Files (*.ZTW, *.MID)|*.ztw;*.zto;*.zt;*.mid;*.midi|ZTW (*.ZTW)|*.ztw|MIDI Files (*.MID)|*.mid;*.midi|"
              "All Files (*.*)|*.*|");
    EXPECT_EQ(seen.filterIndex, 1) << "every type the program reads, until a file is opened";
    EXPECT_EQ(seen.defaultExt, "ztw");
    EXPECT_EQ(seen.title, "Open Music File");
    EXPECT_EQ(seen.initialDir, songs.Path().string());
}

// The dialogs start in a folder that exists here, whatever the load-data folder holds.
TEST(SongFileDialogs, TheSongDialogsStartInTheLoadFolderElseTheMusicFolderElseHome) {
    zt::test::TempDir home;
    // Both variables point into the temporary folder, so the machine's own music folder and
    // settings cannot affect the result.
    const zt::test::EnvScope homeVariable("HOME", home.Path().string());
    const zt::test::EnvScope configHome("XDG_CONFIG_HOME", (home / "config").string());
    // Only songs is created here; the loop makes or removes the music folder for each case.
    const std::filesystem::path music = home / "Music", songs = home / "songs";
    std::filesystem::create_directories(songs);
    // A remembered folder is used only if it is an absolute path that exists. "songs" is refused
    // although home/songs exists, and the start falls back to Music; with no Music folder,
    // "music\" ends at home.
    const struct Case {
        const char* name;
        std::filesystem::path loadData;
        bool musicFolder;
        std::filesystem::path start;
    } cases[] = {
        {"the remembered folder", songs, true, songs},
        {"the stored default", "music\\", true, music},
        {"nothing yet", "", true, music},
        {"a folder since removed", home / "gone", true, music},
        {"another system's path", "C:\\Users\\me\\Music", true, music},
        {"a relative path", "songs", true, music},
        {"no music folder", "music\\", false, home.Path()},
    };
    for (const auto& c : cases) {
        // Neither call minds if its work is already done, so the cases do not depend on their
        // order.
        c.musicFolder ? std::filesystem::create_directories(music) : std::filesystem::remove_all(music);
        zt::test::SongWorld world;
        world.context.GetAppSettings()->loadDataFolder = c.loadData;
        EXPECT_EQ(zt::SongDialogFolder(&world.context), c.start.string()) << c.name;
    }
}

// The open dialog starts at the type a file was last opened under, also after a restart (the
// settings written and read again); a name typed under a type that hides it chooses the first
// type that shows it. A cancelled dialog and the save dialogs change nothing of it.
TEST(SongFileDialogs, OpenStartsAtTheTypeAFileWasLastOpenedUnder) {
    // Type 2 shows only *.ztw, so typed.mid moves the next start to type 1, the first that lists
    // *.mid. Type 4 shows every file, so song.ztw keeps it although type 1 would also fit.
    // Prelude.MID keeps type 3, so case is ignored in the match.
    const struct {
        int chosenType;
        const char* file;
        int nextType;
    } cases[] = {
        {3, "/music/Prelude.MID", 3}, {3, "/music/minuet.midi", 3}, {1, "/music/song.ztw", 1},
        {4, "/music/song.ztw", 4},    {2, "/music/typed.mid", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Carries the written settings out of the inner block, whose world and driver are gone
        // before the restarted world is built.
        std::string settings;
        {
            // Starts from 2 rather than the default 1, so the check in the driver proves that the
            // stored type is read.
            zt::test::SongWorld world("Directories { LoadFileType 2 }");
            owl::TFileDialogDriverScope driver([&](bool, owl::TOpenSaveData& data) {
                EXPECT_EQ(data.filterIndex, 2);
                data.filterIndex = c.chosenType;
                data.fileName = c.file;
                return IDOK;
            });
            ASSERT_EQ(zt::ShowOpenMusicFileDialog(&world.context, nullptr, nullptr, ""), c.file);
            std::ostringstream text;
            world.config->Write(text, ' ', 4);
            settings = text.str();
        }
        zt::test::SongWorld restarted(settings);
        // Records each dialog as a pair of save flag and starting type, in the order they open.
        std::vector<std::pair<bool, int>> seen;
        owl::TFileDialogDriverScope driver([&](bool save, owl::TOpenSaveData& data) {
            seen.emplace_back(save, data.filterIndex);
            return IDCANCEL;
        });
        EXPECT_TRUE(zt::ShowOpenMusicFileDialog(&restarted.context, nullptr, nullptr, "").empty());
        EXPECT_TRUE(zt::ShowSaveFileDialog(nullptr, nullptr, 1, 3, "").empty());
        // Opened a second time to show that neither the cancelled open dialog nor the save dialog
        // between them moved the stored type.
        EXPECT_TRUE(zt::ShowOpenMusicFileDialog(&restarted.context, nullptr, nullptr, "").empty());
        // For Prelude.MID the three dialogs start at 3, 1 and 3: the save dialog does not take
        // over the open dialog's type.
        EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, c.nextType}, {true, 1}, {false, c.nextType}}));
    }
}

TEST(SongFileDialogs, SaveAsOffersDumpFilesAndCancelGivesNoPath) {
    owl::TOpenSaveData seen;
    owl::TFileDialogDriverScope driver([&](bool, owl::TOpenSaveData& data) {
        seen = data;
        return IDCANCEL;
    });
    // Works without a context, unlike the open dialog's tests, which pass one for the folder and
    // the remembered type. An empty path is how the caller learns of a cancel.
    EXPECT_TRUE(zt::ShowSaveFileDialog(nullptr, nullptr, 1, 3, "").empty());
    // Unlike the open filter, there is no combined first entry, and each type has a single
    // pattern.
    EXPECT_EQ(seen.filter, "ZTW (*.ZTW)|*.ztw|MIDI Files (*.MID)|*.mid|Dump Files (*.DMP)|*.dmp|All Files (*.*)|*.*|");
    EXPECT_EQ(seen.title, "Save Music File");
}

}  // namespace
