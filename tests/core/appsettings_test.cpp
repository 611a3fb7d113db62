/*
 * Loads AppSettings from small text stores and checks its fields, then lets it be destroyed and
 * checks which keys it left in the store. The constructor fills the fields, and the destructor
 * writes some of them back unless the reloaded flag is set, so tests that only read set that flag
 * and tests of writing close an inner scope before they look at the store. Fixed lists pin down
 * each default, key and written key by hand. The last tests walk AppSettingsTable() row by row,
 * and then ask for records through a context that has a store, one that has none, and a null
 * pointer.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/appsettings.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/settingkeys.h"
#include "support/config_text.h"

namespace appsettings_test {

// One parameter of the read test: the store's text, and a function that states what the loaded
// record must hold. The text in what also becomes the end of the test's name, so it must be unique
// among the cases and use only letters, digits and underscores, as GoogleTest demands.
struct ReadCase {
    const char* what;
    const char* info;
    std::function<void(const AppSettings&)> check;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class AppSettingsReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(AppSettingsReadTest, ReadsTheStoredValue) {
    // The store is owned here and handed on as a raw pointer. It must be declared before the
    // settings: locals are destroyed in reverse order, so the store is still alive when the
    // destructor of AppSettings runs.
    auto config = ConfigFromText(GetParam().info);
    AppSettings settings(nullptr, config.get());
    settings.reloaded = true;  // keep the store as it was read
    GetParam().check(settings);
}

// Braces in the text nest keys, so "Defaults { TimeSig { Numerator 300 } }" sets
// Defaults.TimeSig.Numerator. The cases cover values that do not arrive as written: clef 7 is out
// of range and becomes 0 while 3 is kept, and numerator 300 keeps only its low eight bits, 300 -
// 256 = 44.
INSTANTIATE_TEST_SUITE_P(
    Fields, AppSettingsReadTest,
    testing::Values(
        ReadCase{"presetChannelExcludesChannelFix", "Record { UsePresetChannel true\nUseDodgyChannelFix true }",
                 [](const AppSettings& s) {
                     // Both keys are stored as true, but the two modes exclude each other and the
                     // preset channel wins.
                     EXPECT_TRUE(s.usePresetChannelWhileRecording);
                     // The default of this field is true and its key says true as well, so the
                     // false can only come from the preset channel switching it off.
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
                     // The leading 3 of "3x" is not used: text that does not convert as a whole
                     // gives the default, which is -1 here.
                     EXPECT_EQ(s.singleChannelPatch, -1);
                     // The word "yes" is not what makes this true; true is the default that the
                     // field falls back to.
                     EXPECT_TRUE(s.playOnAllMidiOutputs);
                 }},
        ReadCase{"keysOfEveryKind",
                 "Notes { CrotchetHead 90 }\nMetaFile { PageSizeMM { x 100 } }\nMidi { TieTolerance 7 }\n"
                 "Defaults { MusicFontName Foo\nTempo 96 }\nPlay { Device 3 }\nWarnings { Transpose false }\n"
                 "Debug { SetDeletedMarkerToZero 1 }\nDirectories { LoadData /home/u/music }",
                 [](const AppSettings& s) {
                     // Each value in this case differs from the default, for example 90 against 99
                     // here and 96 against 120 for the tempo, so a key that was not found would
                     // show. Together they cover a number, a nested key, a string, an unsigned
                     // device, a boolean and a path.
                     EXPECT_EQ(s.crotchetHeadGlyph, 90);
                     EXPECT_EQ(s.metafilePageWidthMM, 100);
                     EXPECT_EQ(s.tieTolerance, 7);
                     EXPECT_EQ(s.musicFontName, "Foo");
                     EXPECT_EQ(s.defaultTempo, 96);
                     EXPECT_EQ(s.playDevice, 3u);
                     EXPECT_FALSE(s.warnBeforeTransposing);
                     // The field is an int although the setting is read as a boolean, so the
                     // stored 1 is a truth value and not a count.
                     EXPECT_TRUE(s.setDeletedMarkerToZero);
                     EXPECT_EQ(s.loadDataFolder, "/home/u/music");
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.what); });

// Pins each default as a literal, on purpose apart from the table's own values: a changed default
// has to be changed here too. Several checks join fields with && or ||, or add them up, so a
// failure there names the group and not the single field.
TEST(AppSettingsRead, AnEmptyStoreGivesEveryDefault) {
    auto config = ConfigFromText("");
    AppSettings s(nullptr, config.get());
    s.reloaded = true;
    EXPECT_FALSE(s.showNotesWhileRecording);
    EXPECT_TRUE(s.showPlayPosition && s.showBeatWithinBar && s.oneBasedPatches && s.oneBasedChannels);
    EXPECT_FALSE(s.cursorReportFlag);
    EXPECT_TRUE(s.displayPitchAsMidi);
    EXPECT_FALSE(s.midiThruOn);
    EXPECT_TRUE(s.playOnAllMidiOutputs);
    EXPECT_FALSE(s.autoRewind || s.autoRepeat);
    EXPECT_TRUE(s.channelFixWhileRecording);
    EXPECT_FALSE(s.usePresetChannelWhileRecording);
    EXPECT_EQ(s.playerControl, 3);
    EXPECT_EQ(s.metronomeMode, 0);
    // The five device numbers are unsigned, hence 0u. They are added up, so a failure shows the
    // total and not the device that is off.
    EXPECT_EQ(s.midiThruDevice + s.playDevice + s.recordDevice + s.metronomeDevice + s.notePlayerDevice, 0u);
    EXPECT_EQ(s.playerVerbosity, 0);
    EXPECT_TRUE(s.midiEventsInHex);
    EXPECT_EQ(s.singleChannelPatch, -1);
    EXPECT_FALSE(s.playEmptyTracks);
    EXPECT_TRUE(s.writeVelocityChanges);
    EXPECT_EQ(s.defaultTrackVelocity, 127);
    EXPECT_EQ(s.defaultNoteVelocity, 64);
    EXPECT_EQ(s.defaultClef, 0);
    EXPECT_EQ(s.useClipRegions, 0);
    EXPECT_FALSE(s.compareNotesByMidiPitch);
    EXPECT_EQ(s.roundNote, 0);
    EXPECT_FALSE(s.debugSwitch);
    EXPECT_TRUE(s.variableVelocity);
    EXPECT_FALSE(s.useTemplates);
    EXPECT_TRUE(s.verticalLineFix);
    EXPECT_EQ(s.drumHeadGlyph, 100);
    EXPECT_EQ(s.breveHeadGlyph, 96);
    EXPECT_EQ(s.semibreveHeadGlyph, 97);
    EXPECT_EQ(s.minimHeadGlyph, 98);
    EXPECT_EQ(s.crotchetHeadGlyph, 99);
    EXPECT_FALSE(s.speedRecord);
    EXPECT_EQ(s.showGuitarTabs, 3);
    EXPECT_EQ(s.defaultStaveDistance, 16);
    EXPECT_EQ(s.staveFactor + s.usePatchCaches + s.patchBank + s.drumPatchBank + s.drumPatch, 0);
    EXPECT_FALSE(s.leftDropOnRepeatMarkers);
    EXPECT_EQ(s.midiFileWriteTime1, 24);
    EXPECT_EQ(s.midiFileWriteTime2, 8);
    EXPECT_FALSE(s.metafileOutput);
    EXPECT_TRUE(s.selectBeamEnds);
    EXPECT_EQ(s.showObjectExtents, 0);
    // Compared as a number because the field is an int, though its key holds a boolean.
    EXPECT_EQ(s.setDeletedMarkerToZero, 0);
    EXPECT_EQ(s.metafilePageWidth, 10000);
    EXPECT_EQ(s.metafilePageHeight, 10000);
    EXPECT_EQ(s.metafileSizeMethod, 2);
    EXPECT_EQ(s.metafilePageWidthMM, 210);
    EXPECT_EQ(s.metafilePageHeightMM, 297);
    EXPECT_TRUE(s.justifyLastSystem && s.clipRulers && s.resizeRulers && s.doubleSharpSymbol);
    EXPECT_TRUE(s.printAllColorsBlack);
    EXPECT_EQ(s.maxNumberOfPages, 199);
    EXPECT_TRUE(s.warnBeforeTransposing);
    // The value ends in one backslash, which the literal has to escape. The same text is expected
    // under Directories.SaveData when an untouched record is written back.
    EXPECT_EQ(s.loadDataFolder, "music\\");
    EXPECT_EQ(s.pickArea, 5);
    EXPECT_EQ(s.mouseMoveTolerance, 3);
    EXPECT_EQ(s.tieTolerance, 2);
    EXPECT_EQ(s.defaultTempo, 120);
    EXPECT_EQ(s.defaultTimeSigNumerator, 4);
    EXPECT_EQ(s.defaultTimeSigDenominator, 4);
    EXPECT_EQ(s.defaultKeySignature, 0);
    EXPECT_EQ(s.musicFontName, "ZTW Symbols");
    EXPECT_TRUE(s.rightButtonSetsPointer);
    EXPECT_FALSE(s.showUndoTrim);
}

// Every key holds a value other than its default, so a misspelt key shows as a default.
TEST(AppSettingsRead, EachFieldComesFromItsOwnKey) {
    auto config = ConfigFromText("");
    // Related keys get different values, such as devices 11 to 15, note heads 1 to 5 and page
    // sizes 1 to 4, so two fields with their keys swapped fail as well. Record.UsePresetChannel is
    // absent: set to true, it would turn channelFixWhileRecording off whatever that field's own
    // key says.
    const std::pair<const char*, const char*> stored[] = {{"Record.ShowNotes", "true"},
                                                          {"Play.ShowPlayPosition", "false"},
                                                          {"Preferences.ShowBeatWithinBar", "false"},
                                                          {"Preferences.OneBasedPatches", "false"},
                                                          {"Preferences.OneBasedChannels", "false"},
                                                          {"Modes.DisplayPitchAsMidi", "false"},
                                                          {"PassThrough.On", "true"},
                                                          {"Play.AllMidiOutput", "false"},
                                                          {"Play.AutoRewind", "true"},
                                                          {"Play.AutoRepeat", "true"},
                                                          {"Record.UseDodgyChannelFix", "false"},
                                                          {"Play.ControlPlayer", "1"},
                                                          {"Metronome.Mode", "2"},
                                                          {"PassThrough.Device", "11"},
                                                          {"Play.Device", "12"},
                                                          {"Record.Device", "13"},
                                                          {"Metronome.Device", "14"},
                                                          {"NotePlayer.Device", "15"},
                                                          {"Play.VerboseLevel", "3"},
                                                          {"Preferences.UseHexForMidiEvents", "false"},
                                                          {"Play.SingleChannelPatch", "9"},
                                                          {"Play.PlayEmptyTracks", "true"},
                                                          {"Play.WriteVelocityChanges", "false"},
                                                          {"Preferences.DefaultTrackVelocity", "100"},
                                                          {"Preferences.DefaultNoteVelocity", "90"},
                                                          {"Preferences.DefaultClef", "4"},
                                                          {"Preferences.UseClipRegions", "1"},
                                                          {"Preferences.UseMidiForNoteComparison", "true"},
                                                          {"Preferences.RoundNote", "6"},
                                                          {"Debug.Osprey", "true"},
                                                          {"Preferences.UseVariableVelocity", "false"},
                                                          {"Preferences.UseTemplates", "true"},
                                                          {"Display.VerticalLineFix", "false"},
                                                          {"Notes.DrumHead", "1"},
                                                          {"Notes.BreveHead", "2"},
                                                          {"Notes.SemiBreveHead", "3"},
                                                          {"Notes.MinimHead", "4"},
                                                          {"Notes.CrotchetHead", "5"},
                                                          {"Record.SpeedRecord", "true"},
                                                          {"Preferences.ShowTab", "1"},
                                                          {"Display.StaveDefaultDistance", "20"},
                                                          {"Display.StaveFactor", "2"},
                                                          {"Play.UsePatchCaches", "1"},
                                                          {"Play.PatchBank", "2"},
                                                          {"Play.DrumPatchBank", "3"},
                                                          {"Play.DrumPatch", "4"},
                                                          {"Preferences.ShowLeftDropOnRepeatMarkers", "true"},
                                                          {"MidiFile.WriteMidiTime1", "30"},
                                                          {"MidiFile.WriteMidiTime2", "10"},
                                                          {"Display.UseMetaOutput", "true"},
                                                          {"Modes.SelectBeamEnds", "false"},
                                                          {"Debug.ShowObjectExtents", "1"},
                                                          {"Debug.SetDeletedMarkerToZero", "true"},
                                                          {"MetaFile.PageSize.x", "1"},
                                                          {"MetaFile.PageSize.y", "2"},
                                                          {"MetaFile.SizeMethod", "1"},
                                                          {"MetaFile.PageSizeMM.x", "3"},
                                                          {"MetaFile.PageSizeMM.y", "4"},
                                                          {"Display.JustifyLastSystem", "false"},
                                                          {"Debug.ClipRulers", "false"},
                                                          {"Debug.ResizeRulers", "false"},
                                                          {"Display.UseDoubleSharpSymbol", "false"},
                                                          {"Print.AllColorsToBlack", "false"},
                                                          {"Limits.MaxNoOfPages", "50"},
                                                          {"Warnings.Transpose", "false"},
                                                          {"Directories.LoadData", "/m"},
                                                          {"Preferences.PickArea", "8"},
                                                          {"Preferences.MouseMoveTolerance", "6"},
                                                          {"Midi.TieTolerance", "4"},
                                                          {"Defaults.Tempo", "90"},
                                                          {"Defaults.TimeSig.Numerator", "3"},
                                                          {"Defaults.TimeSig.Denominator", "8"},
                                                          {"Defaults.KeySignature", "-3"},
                                                          {"Defaults.MusicFontName", "Other"},
                                                          {"Preferences.RightButtonSetPointer", "false"},
                                                          {"Preferences.ShowUndoTrim", "true"}};
    // All values go in as text under their dotted keys, and the conversion to bool or number is
    // left to the reading side. This has to happen before the record is constructed, since the
    // fields are filled at that point.
    for (const auto& [key, value] : stored) config->SetString(key, value);
    AppSettings s(nullptr, config.get());
    s.reloaded = true;
    EXPECT_TRUE(s.showNotesWhileRecording);
    // With || inside EXPECT_FALSE, all four have to be false. The empty-store test uses && inside
    // EXPECT_TRUE for the same four, so each of them is seen in both states.
    EXPECT_FALSE(s.showPlayPosition || s.showBeatWithinBar || s.oneBasedPatches || s.oneBasedChannels);
    EXPECT_FALSE(s.displayPitchAsMidi);
    EXPECT_TRUE(s.midiThruOn);
    EXPECT_FALSE(s.playOnAllMidiOutputs);
    EXPECT_TRUE(s.autoRewind && s.autoRepeat);
    // Record.UsePresetChannel is not stored here, so this false comes from the field's own key,
    // Record.UseDodgyChannelFix.
    EXPECT_FALSE(s.channelFixWhileRecording);
    EXPECT_EQ(s.playerControl, 1);
    EXPECT_EQ(s.metronomeMode, 2);
    EXPECT_EQ(s.midiThruDevice, 11u);
    EXPECT_EQ(s.playDevice, 12u);
    EXPECT_EQ(s.recordDevice, 13u);
    EXPECT_EQ(s.metronomeDevice, 14u);
    EXPECT_EQ(s.notePlayerDevice, 15u);
    EXPECT_EQ(s.playerVerbosity, 3);
    EXPECT_FALSE(s.midiEventsInHex);
    EXPECT_EQ(s.singleChannelPatch, 9);
    EXPECT_TRUE(s.playEmptyTracks);
    EXPECT_FALSE(s.writeVelocityChanges);
    EXPECT_EQ(s.defaultTrackVelocity, 100);
    EXPECT_EQ(s.defaultNoteVelocity, 90);
    EXPECT_EQ(s.defaultClef, 4);
    EXPECT_EQ(s.useClipRegions, 1);
    EXPECT_TRUE(s.compareNotesByMidiPitch);
    EXPECT_EQ(s.roundNote, 6);
    EXPECT_TRUE(s.debugSwitch);
    EXPECT_FALSE(s.variableVelocity);
    EXPECT_TRUE(s.useTemplates);
    EXPECT_FALSE(s.verticalLineFix);
    EXPECT_EQ(s.drumHeadGlyph, 1);
    EXPECT_EQ(s.breveHeadGlyph, 2);
    EXPECT_EQ(s.semibreveHeadGlyph, 3);
    EXPECT_EQ(s.minimHeadGlyph, 4);
    EXPECT_EQ(s.crotchetHeadGlyph, 5);
    EXPECT_TRUE(s.speedRecord);
    EXPECT_EQ(s.showGuitarTabs, 1);
    EXPECT_EQ(s.defaultStaveDistance, 20);
    EXPECT_EQ(s.staveFactor, 2);
    EXPECT_EQ(s.usePatchCaches, 1);
    EXPECT_EQ(s.patchBank, 2);
    EXPECT_EQ(s.drumPatchBank, 3);
    EXPECT_EQ(s.drumPatch, 4);
    EXPECT_TRUE(s.leftDropOnRepeatMarkers);
    EXPECT_EQ(s.midiFileWriteTime1, 30);
    EXPECT_EQ(s.midiFileWriteTime2, 10);
    EXPECT_TRUE(s.metafileOutput);
    EXPECT_FALSE(s.selectBeamEnds);
    EXPECT_EQ(s.showObjectExtents, 1);
    // The store holds the word "true", which arrives in the int field as 1.
    EXPECT_EQ(s.setDeletedMarkerToZero, 1);
    EXPECT_EQ(s.metafilePageWidth, 1);
    EXPECT_EQ(s.metafilePageHeight, 2);
    EXPECT_EQ(s.metafileSizeMethod, 1);
    EXPECT_EQ(s.metafilePageWidthMM, 3);
    EXPECT_EQ(s.metafilePageHeightMM, 4);
    EXPECT_FALSE(s.justifyLastSystem || s.clipRulers || s.resizeRulers || s.doubleSharpSymbol);
    EXPECT_FALSE(s.printAllColorsBlack);
    EXPECT_EQ(s.maxNumberOfPages, 50);
    EXPECT_FALSE(s.warnBeforeTransposing);
    EXPECT_EQ(s.loadDataFolder, "/m");
    EXPECT_EQ(s.pickArea, 8);
    EXPECT_EQ(s.mouseMoveTolerance, 6);
    EXPECT_EQ(s.tieTolerance, 4);
    EXPECT_EQ(s.defaultTempo, 90);
    EXPECT_EQ(s.defaultTimeSigNumerator, 3);
    EXPECT_EQ(s.defaultTimeSigDenominator, 8);
    // The one negative number in the list, which shows that the sign survives the reading.
    EXPECT_EQ(s.defaultKeySignature, -3);
    EXPECT_EQ(s.musicFontName, "Other");
    EXPECT_FALSE(s.rightButtonSetsPointer);
    EXPECT_TRUE(s.showUndoTrim);
}

// The marker switch is a boolean setting kept as 0 or 1: words count, other numbers do not.
TEST(AppSettingsRead, DeletedMarkerSwitchReadsAsABoolean) {
    // std::pair deduces const char* from each literal whatever its length, so all five entries
    // have one type and can form the list. The case "2" tells a boolean reading from a numeric
    // one: read as a number it would give 2, but as a boolean it does not convert and leaves the
    // default 0.
    for (const auto& [text, expected] :
         {std::pair{"true", 1}, std::pair{"1", 1}, std::pair{"false", 0}, std::pair{"0", 0}, std::pair{"2", 0}}) {
        auto config = ConfigFromText(std::string("Debug { SetDeletedMarkerToZero ") + text + " }");
        AppSettings s(nullptr, config.get());
        s.reloaded = true;
        EXPECT_EQ(s.setDeletedMarkerToZero, expected) << text;
    }
}

TEST(AppSettingsWriteBack, WritesItsKeysInTheirOrderWhenDestroyed) {
    // The store starts empty, so what it holds after the inner scope was put there by the
    // destructor, even though no field was changed.
    auto config = ConfigFromText("");
    { AppSettings settings(nullptr, config.get()); }
    // The order counts, because the vectors are compared element by element: a key that is added,
    // dropped or moved fails the test. Anyone who changes what is written back has to change this
    // list as well.
    const std::vector<std::string> expected{"Play.ShowPlayPosition",
                                            "Play.AllMidiOutput",
                                            "Play.Device",
                                            "Play.DeviceName",
                                            "Play.AutoRewind",
                                            "Play.AutoRepeat",
                                            "Play.VerboseLevel",
                                            "Record.ShowNotes",
                                            "Record.Device",
                                            "Record.DeviceName",
                                            "Preferences.ShowBeatWithinBar",
                                            "Preferences.OneBasedPatches",
                                            "Preferences.OneBasedChannels",
                                            "PassThrough.On",
                                            "PassThrough.Device",
                                            "PassThrough.DeviceName",
                                            "Metronome.Mode",
                                            "Metronome.Device",
                                            "Metronome.DeviceName",
                                            "NotePlayer.Device",
                                            "NotePlayer.DeviceName",
                                            "Directories.LoadData",
                                            "Directories.SaveData",
                                            "Warnings.Transpose"};
    EXPECT_EQ(WrittenKeys(*config), expected);
    // The folder that was read as LoadData is written under SaveData too, here with the default of
    // an untouched record.
    EXPECT_EQ(config->GetString("Directories.SaveData", ""), "music\\");
}

TEST(AppSettingsWriteBack, ChangedFieldsAreWrittenAndTheMapperDeviceAsMinusOne) {
    // The stored false is the opposite of what the test sets below, so the check also shows that
    // an existing value is replaced.
    auto config = ConfigFromText("Play { AutoRepeat false }");
    {
        // The inner scope ends the record's life before the checks, since nothing is expected in
        // the store until the destructor has run.
        AppSettings settings(nullptr, config.get());
        settings.playDevice = 0xFFFFFFFFu;
        settings.autoRepeat = true;
        settings.warnBeforeTransposing = false;
        settings.loadDataFolder = "/home/u/Music";
    }
    // All 32 bits of the unsigned device number are set, which read as a signed number is -1, and
    // that is the text stored.
    EXPECT_EQ(config->GetString("Play.Device", ""), "-1");
    // The fallback passed to GetBool is the opposite of the expected value, here and in the next
    // check, so a missing key fails instead of passing by accident.
    EXPECT_TRUE(config->GetBool("Play.AutoRepeat", false));
    EXPECT_FALSE(config->GetBool("Warnings.Transpose", true));
    EXPECT_EQ(config->GetString("Directories.SaveData", ""), "/home/u/Music");
}

TEST(AppSettingsWriteBack, DeviceNumbersReadBackAsTheyWereWritten) {
    // Earlier versions wrote the mapper unsigned.
    auto config = ConfigFromText("Record { Device -1 }\nPassThrough { Device 4294967295 }");
    {
        // Both spellings in the store stand for the same device: -1 and 4294967295, which is 2^32
        // - 1, each give 0xFFFFFFFF in the unsigned field.
        AppSettings settings(nullptr, config.get());
        EXPECT_EQ(settings.recordDevice, 0xFFFFFFFFu);
        settings.playDevice = 0xFFFFFFFFu;
        settings.metronomeDevice = 7;
    }
    // A second record reads the store after the first one has written to it, so the values below
    // have made the full trip from field to text and back.
    AppSettings again(nullptr, config.get());
    again.reloaded = true;
    EXPECT_EQ(again.playDevice, 0xFFFFFFFFu);
    EXPECT_EQ(again.recordDevice, 0xFFFFFFFFu);
    EXPECT_EQ(again.metronomeDevice, 7u);
    // This device started as the unsigned text, was read and written back by the first record, and
    // still gives the same number.
    EXPECT_EQ(again.midiThruDevice, 0xFFFFFFFFu);
}

TEST(AppSettingsWriteBack, AReloadedRecordWritesNothing) {
    auto config = ConfigFromText("");
    {
        AppSettings settings(nullptr, config.get());
        settings.autoRepeat = true;
        // The flag is set last, after a field was changed, and still holds back the whole write:
        // what counts is its state when the record is destroyed.
        settings.reloaded = true;
    }
    EXPECT_TRUE(WrittenKeys(*config).empty());
}

}  // namespace appsettings_test

namespace appsettings_test {

// Each key of the table holds a value other than its default: the field must show it, so a
// table row with the wrong field or key fails here.
TEST(AppSettingsTable, EveryReadKeyReachesItsOwnField) {
    for (const AppSetting& entry : AppSettingsTable()) {
        // Rows that are only written have no reading to check, so a value stored under their key
        // need not show in a field.
        if (entry.persist == AppSetting::Persist::WrittenOnly) continue;
        // A new store for each row holds just that one key, so a difference found below cannot
        // come from another row's value.
        auto config = ConfigFromText("");
        std::string stored;
        // The row's default is a bool, a long long or a string, and the variant holds one of them
        // at a time, so at most one of these three lines applies. A bool is turned round, a number
        // goes up by one, so a tempo default of 120 is stored as "121", and a string is replaced
        // by another word.
        if (const bool* flag = std::get_if<bool>(&entry.value)) stored = *flag ? "false" : "true";
        if (const long long* number = std::get_if<long long>(&entry.value)) stored = std::to_string(*number + 1);
        if (std::holds_alternative<const char*>(entry.value)) stored = "elsewhere";
        config->SetString(entry.key, stored);
        AppSettings settings(nullptr, config.get());
        settings.reloaded = true;
        // A record without any store supplies the defaults to compare with, so the test needs no
        // list of its own.
        AppSettings defaults(nullptr, nullptr);
        defaults.reloaded = true;
        // The row holds a pointer to a member whose type depends on the setting, so std::visit
        // builds the comparison once for each type. The lambda takes the pointer by value, which
        // keeps references out of decltype(field) and lets the type test below match.
        const bool differs = std::visit(
            [&](auto field) {
                // An int that is stored as a boolean has its member pointer wrapped in a type of
                // its own, which needs one more step to reach the field. The choice must be made
                // with if constexpr, because neither branch would compile for the other's type.
                if constexpr (std::is_same_v<decltype(field), AppSetting::IntStoredAsBool>) {
                    return settings.*field.field != defaults.*field.field;
                } else {
                    return settings.*field != defaults.*field;
                }
            },
            entry.field);
        // It is enough that the field moved away from its default; the exact value is checked by
        // the tests with written-out keys. The message names the row and the text that was stored
        // for it.
        EXPECT_TRUE(differs) << entry.key << " = " << stored;
    }
}

TEST(AppSettingsTable, WritesBackExactlyThePersistedRows) {
    auto config = ConfigFromText("");
    { AppSettings settings(nullptr, config.get()); }
    std::vector<std::string> persisted;
    for (const AppSetting& entry : AppSettingsTable()) {
        // Rows that are only written count here as well as rows that are both read and written;
        // just those marked No are left out.
        if (entry.persist != AppSetting::Persist::No) persisted.push_back(entry.key);
    }
    auto written = WrittenKeys(*config);
    // Both lists are sorted, so this test compares which keys are written and how often, while the
    // order is left to the test with the fixed list.
    std::sort(written.begin(), written.end());
    std::sort(persisted.begin(), persisted.end());
    EXPECT_EQ(written, persisted);
}

// The drawing and editing code asks through these, with or without a loaded store; the
// context's own records win, and nothing else brings a default of its own.
TEST(AppSettingsTable, ARecordIsTheContextsOwnOrTheKeysDefaults) {
    // This context gets a store with one key for each of the two records. Both values differ from
    // what a record without a store gives, such as 9 instead of 5 for the pick area.
    zt::Context loaded(nullptr, ConfigFromText("Preferences { PickArea 9 }\nDisplay { CurveAccuracy 12 }"));
    EXPECT_EQ(PreferencesOf(&loaded).pickArea, 9);
    EXPECT_EQ(DisplaySettingsOf(&loaded).CurveAccuracy, 12);
    zt::Context bare;
    // The casts give both entries the same pointer type, without which the braces could not form a
    // list. A context without a store and no context at all must give the same answers, so callers
    // may pass a null pointer.
    for (const zt::IContext* context :
         {static_cast<const zt::IContext*>(&bare), static_cast<const zt::IContext*>(nullptr)}) {
        // Compared with the fallback kept beside the key and not with a literal, so the check
        // follows when that default is changed.
        EXPECT_EQ(PreferencesOf(context).pickArea, zt::setting::kPreferencesPickArea.fallback);
        EXPECT_EQ(PreferencesOf(context).defaultTempo, zt::setting::kDefaultsTempo.fallback);
        // The display record has its defaults in its own member initialisers or constructor, so a
        // freshly made one serves as the reference.
        EXPECT_EQ(DisplaySettingsOf(context).CurveAccuracy, DisplaySettings{}.CurveAccuracy);
    }
}

}  // namespace appsettings_test
