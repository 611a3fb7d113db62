#include <gtest/gtest.h>

#include <functional>

#include "core/appsettings.h"
#include "support/config_text.h"

namespace {

struct ReadCase {
    const char* what;
    const char* info;
    std::function<void(const AppSettings&)> check;
};

class AppSettingsReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(AppSettingsReadTest, ReadsTheStoredValue) {
    auto config = ConfigFromText(GetParam().info);
    AppSettings settings(nullptr, config.get());
    settings.reloaded = true;  // keep the store as it was read
    GetParam().check(settings);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, AppSettingsReadTest,
    testing::Values(
        ReadCase{"presetChannelExcludesChannelFix", "Record { UsePresetChannel true\nUseDodgyChannelFix true }",
                 [](const AppSettings& s) {
                     EXPECT_TRUE(s.usePresetChannelWhileRecording);
                     EXPECT_FALSE(s.channelFixWhileRecording);
                 }},
        ReadCase{"clefOutOfRange", "Preferences { DefaultClef 7 }",
                 [](const AppSettings& s) { EXPECT_EQ(s.defaultClef, 0); }},
        ReadCase{"clefInRange", "Preferences { DefaultClef 3 }",
                 [](const AppSettings& s) { EXPECT_EQ(s.defaultClef, 3); }},
        ReadCase{"numeratorNarrowedToEightBits", "Defaults { TimeSig { Numerator 300 } }",
                 [](const AppSettings& s) { EXPECT_EQ(s.defaultTimeSigNumerator, 44); }},
        ReadCase{"unconvertibleGivesDefault", "Play { SingleChannelPatch 3x\nAllMidiOutput yes }",
                 [](const AppSettings& s) {
                     EXPECT_EQ(s.singleChannelPatch, -1);
                     EXPECT_TRUE(s.playOnAllMidiOutputs);
                 }},
        ReadCase{"keysOfEveryKind",
                 "Notes { CrotchetHead 90 }\nMetaFile { PageSizeMM { x 100 } }\nMidi { TieTolerance 7 }\n"
                 "Defaults { MusicFontName Foo\nTempo 96 }\nPlay { Device 3 }\nWarnings { Transpose false }\n"
                 "Debug { SetDeletedMarkerToZero 1 }\nDirectories { LoadData /home/u/music }",
                 [](const AppSettings& s) {
                     EXPECT_EQ(s.crotchetHeadGlyph, 90);
                     EXPECT_EQ(s.metafilePageWidthMM, 100);
                     EXPECT_EQ(s.tieTolerance, 7);
                     EXPECT_EQ(s.musicFontName, "Foo");
                     EXPECT_EQ(s.defaultTempo, 96);
                     EXPECT_EQ(s.playDevice, 3u);
                     EXPECT_FALSE(s.warnBeforeTransposing);
                     EXPECT_TRUE(s.setDeletedMarkerToZero);
                     EXPECT_EQ(s.loadDataFolder, "/home/u/music");
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.what); });

TEST(AppSettingsWriteBack, WritesItsKeysInTheirOrderWhenDestroyed) {
    auto config = ConfigFromText("");
    { AppSettings settings(nullptr, config.get()); }
    const std::vector<std::string> expected{
        "Play.ShowPlayPosition", "Play.AllMidiOutput", "Play.Device", "Play.AutoRewind", "Play.AutoRepeat",
        "Play.VerboseLevel", "Record.ShowNotes", "Record.Device", "Preferences.ShowBeatWithinBar",
        "Preferences.OneBasedPatches", "Preferences.OneBasedChannels", "PassThrough.On", "PassThrough.Device",
        "Metronome.Mode", "Metronome.Device", "NotePlayer.Device", "Directories.LoadData", "Directories.SaveData",
        "Warnings.Transpose"};
    EXPECT_EQ(WrittenKeys(*config), expected);
    EXPECT_EQ(config->GetString("Directories.SaveData", ""), "music\\");
}

TEST(AppSettingsWriteBack, ChangedFieldsAreWrittenAndDevicesAsUnsignedNumbers) {
    auto config = ConfigFromText("Play { AutoRepeat false }");
    {
        AppSettings settings(nullptr, config.get());
        settings.playDevice = 0xFFFFFFFFu;
        settings.autoRepeat = true;
        settings.warnBeforeTransposing = false;
        settings.loadDataFolder = "/home/u/Music";
    }
    EXPECT_EQ(config->GetString("Play.Device", ""), "4294967295");
    EXPECT_TRUE(config->GetBool("Play.AutoRepeat", false));
    EXPECT_FALSE(config->GetBool("Warnings.Transpose", true));
    EXPECT_EQ(config->GetString("Directories.SaveData", ""), "/home/u/Music");
}

TEST(AppSettingsWriteBack, DeviceNumbersReadBackAsTheyWereWritten) {
    auto config = ConfigFromText("Record { Device -1 }");
    {
        AppSettings settings(nullptr, config.get());
        EXPECT_EQ(settings.recordDevice, 0xFFFFFFFFu);
        settings.playDevice = 0xFFFFFFFFu;
        settings.metronomeDevice = 7;
    }
    AppSettings again(nullptr, config.get());
    again.reloaded = true;
    EXPECT_EQ(again.playDevice, 0xFFFFFFFFu);
    EXPECT_EQ(again.recordDevice, 0xFFFFFFFFu);
    EXPECT_EQ(again.metronomeDevice, 7u);
}

TEST(AppSettingsWriteBack, AReloadedRecordWritesNothing) {
    auto config = ConfigFromText("");
    {
        AppSettings settings(nullptr, config.get());
        settings.autoRepeat = true;
        settings.reloaded = true;
    }
    EXPECT_TRUE(WrittenKeys(*config).empty());
}

}  // namespace
