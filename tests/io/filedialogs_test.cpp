// The song file dialogs: the string-table filters and extension, the title and the folder.

#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "io/filedialogs.h"
#include "platform/dialogs/opensavedialog.h"
#include "support/env_scope.h"
#include "support/song_world.h"
#include "support/temp_dir.h"

namespace {

TEST(SongFileDialogs, OpenOffersTheSongFilterInTheLoadFolder) {
    zt::test::SongWorld world;
    zt::test::TempDir songs;
    ASSERT_NE(world.context.GetAppSettings(), nullptr);
    world.context.GetAppSettings()->loadDataFolder = songs.Path();
    owl::TOpenSaveData seen;
    bool wasSave = true;
    owl::TFileDialogDriverScope driver([&](bool save, owl::TOpenSaveData& data) {
        seen = data;
        wasSave = save;
        data.fileName = "/tmp/picked.ztw";
        return IDOK;
    });
    EXPECT_EQ(zt::ShowOpenMusicFileDialog(&world.context, nullptr, nullptr, ""), "/tmp/picked.ztw");
    EXPECT_FALSE(wasSave);
    EXPECT_EQ(seen.filter, "ZTW (*.ZTW)|*.ztw|MIDI Files (*.MID)|*.mid|All Files (*.*)|*.*|");
    EXPECT_EQ(seen.defaultExt, "ztw");
    EXPECT_EQ(seen.title, "Open Music File");
    EXPECT_EQ(seen.initialDir, songs.Path().string());
}

// The dialogs start in a folder that exists here, whatever the load-data folder holds.
TEST(SongFileDialogs, TheSongDialogsStartInTheLoadFolderElseTheMusicFolderElseHome) {
    zt::test::TempDir home;
    const zt::test::EnvScope homeVariable("HOME", home.Path().string());
    const zt::test::EnvScope configHome("XDG_CONFIG_HOME", (home / "config").string());
    const std::filesystem::path music = home / "Music", songs = home / "songs";
    std::filesystem::create_directories(songs);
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
        c.musicFolder ? std::filesystem::create_directories(music) : std::filesystem::remove_all(music);
        zt::test::SongWorld world;
        world.context.GetAppSettings()->loadDataFolder = c.loadData;
        EXPECT_EQ(zt::SongDialogFolder(&world.context), c.start.string()) << c.name;
    }
}

TEST(SongFileDialogs, SaveAsOffersDumpFilesAndCancelGivesNoPath) {
    owl::TOpenSaveData seen;
    owl::TFileDialogDriverScope driver([&](bool, owl::TOpenSaveData& data) {
        seen = data;
        return IDCANCEL;
    });
    EXPECT_TRUE(zt::ShowSaveFileDialog(nullptr, nullptr, 1, 3, "").empty());
    EXPECT_EQ(seen.filter, "ZTW (*.ZTW)|*.ztw|MIDI Files (*.MID)|*.mid|Dump Files (*.DMP)|*.dmp|All Files (*.*)|*.*|");
    EXPECT_EQ(seen.title, "Save Music File");
}

}  // namespace
