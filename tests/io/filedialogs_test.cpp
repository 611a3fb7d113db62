// The song file dialogs: the string-table filters and extension, the title and the folder.

#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "io/filedialogs.h"
#include "platform/dialogs/opensavedialog.h"
#include "support/song_world.h"

namespace {

TEST(SongFileDialogs, OpenOffersTheSongFilterInTheLoadFolder) {
    zt::test::SongWorld world;
    ASSERT_NE(world.context.GetAppSettings(), nullptr);
    world.context.GetAppSettings()->loadDataFolder = "songs";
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
    EXPECT_EQ(seen.initialDir, "songs");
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
