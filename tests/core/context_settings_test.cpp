/*
 * Builds contexts over short configuration texts and checks the state they start with and what
 * they give back to the store. Construction reads the settings and replaces or limits values that
 * can't be used. Later changes travel through the notifier into the store, and the destructor
 * writes the preferences back and saves the store to the configuration file. Tests of that last
 * step keep the context in an inner block, so that its destructor has run before the results are
 * checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "core/appsettings.h"
#include "core/context.h"
#include "core/notifier.h"
#include "support/config_text.h"
#include "support/temp_dir.h"
#include "support/user_dialogs.h"

namespace context_settings_test {

// The context gets no notifier here, so a test sees what construction alone made of the settings.
std::unique_ptr<zt::Context> ContextOver(const std::string& info) {
    return std::make_unique<zt::Context>(nullptr, ConfigFromText(info));
}

// The name doubles as the expected result and as the label in failure messages; the info text is
// the whole configuration of the case.
struct UnitsCase {
    const char* info;
    double factor;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes.
void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.name << " from \"" << c.info << "\"";
}

class ContextUnitsTest : public testing::TestWithParam<UnitsCase> {};

// Name and factor are checked together because the name is derived from the stored number: 500
// gives "cm", while 20 matches no named unit, keeps its factor and is called "mm".
TEST_P(ContextUnitsTest, FactorAndNameFollowPreferencesUnits) {
    auto context = ContextOver(GetParam().info);
    EXPECT_DOUBLE_EQ(context->GetUnitsFactor(), GetParam().factor);
    EXPECT_EQ(context->GetUnitsName(), GetParam().name);
}

// Text that is no number, zero and negative values all fall back to 50 and "mm". The picas case is
// stored with a rounding tail, and EXPECT_DOUBLE_EQ accepts the few last-place steps between it
// and 211.6667.
INSTANTIATE_TEST_SUITE_P(Units, ContextUnitsTest,
                         testing::Values(UnitsCase{"", 50.0, "mm"}, UnitsCase{"Preferences { Units 500 }", 500.0, "cm"},
                                         UnitsCase{"Preferences { Units 1270 }", 1270.0, "inches"},
                                         UnitsCase{"Preferences { Units 211.66669999999999 }", 211.6667, "picas"},
                                         UnitsCase{"Preferences { Units 17.63889 }", 17.63889, "points"},
                                         UnitsCase{"Preferences { Units 20 }", 20.0, "mm"},
                                         UnitsCase{"Preferences { Units abc }", 50.0, "mm"},
                                         // Offsets are shown divided by the factor.
                                         UnitsCase{"Preferences { Units 0 }", 50.0, "mm"},
                                         UnitsCase{"Preferences { Units -500 }", 50.0, "mm"}));

struct DivisionCase {
    const char* info;
    int ticksPerDivision;
};
void PrintTo(const DivisionCase& c, std::ostream* os) {
    *os << c.ticksPerDivision << " ticks from \"" << c.info << "\"";
}

class ContextDivisionTest : public testing::TestWithParam<DivisionCase> {};

// The division is a whole-number one: with the gap at 7 and the usual crotchet of 240, 240 / 7 =
// 34.28 becomes 34.
TEST_P(ContextDivisionTest, TicksPerDivisionIsTheCrotchetOverTheGap) {
    EXPECT_EQ(ContextOver(GetParam().info)->GetTicksPerDivision(), GetParam().ticksPerDivision);
}

// The first case fixes the usual result, 240, and the second changes both numbers: 480 / 4 = 120.
// Gaps of 0 and -2 count as the usual gap, which also keeps the division from having a zero
// divisor.
INSTANTIATE_TEST_SUITE_P(Gaps, ContextDivisionTest,
                         testing::Values(DivisionCase{"", 240},
                                         DivisionCase{"Limits { CrotchetDuration 480\nDivisionGap 4 }", 120},
                                         DivisionCase{"Limits { DivisionGap 7 }", 34},
                                         DivisionCase{"Limits { DivisionGap 0 }", 240},
                                         DivisionCase{"Limits { DivisionGap -2 }", 240}));

// Sizes outside the range move to the nearer end instead of falling back to a default: 25 becomes
// 10 and -3 becomes 0.
TEST(ContextSettings, RecentFileCountIsLimitedToZeroToTen) {
    EXPECT_EQ(ContextOver("Preferences { FileListSize 25 }")->GetFileListSize(), 10);
    EXPECT_EQ(ContextOver("Preferences { FileListSize -3 }")->GetFileListSize(), 0);
    EXPECT_EQ(ContextOver("Preferences { FileListSize 7 }")->GetFileListSize(), 7);
}

// The ruler's factor only doubles and halves: from 0 doubling never brought the divisions back.
TEST(ContextSettings, ADivisionFactorOfZeroOrBelowGivesTheUsualFactor) {
    // "nan" needs its own case because it compares false with everything, so a plain "zero or
    // below" test would let it through.
    for (const char* stored : {"0", "-2", "nan"}) {
        EXPECT_DOUBLE_EQ(ContextOver(std::string("Preferences { DivisionFactor ") + stored + " }")->GetDivisionFactor(),
                         1.0)
            << stored;
    }
    // A small positive factor is kept as stored; 0.125 is three halvings of 1.
    EXPECT_DOUBLE_EQ(ContextOver("Preferences { DivisionFactor 0.125 }")->GetDivisionFactor(), 0.125);
}

// Snap is stored as a word but held as a number, so "false" has to arrive as 0.
TEST(ContextSettings, ModesAndPreferencesGiveTheInitialState) {
    auto context = ContextOver(
        "Modes { Snap false\nDragOnlySelectedNotes false }\n"
        "Preferences { ShowHandles true\nDivisionsMatchNote false\nDivisionFactor 1.5\nDisableWarnings false }");
    EXPECT_EQ(context->GetSnap(), 0);
    EXPECT_FALSE(context->GetDragOnlySelectedNotes());
    EXPECT_TRUE(context->GetShowHandles());
    EXPECT_FALSE(context->GetDivisionsMatchNote());
    EXPECT_DOUBLE_EQ(context->GetDivisionFactor(), 1.5);
    EXPECT_FALSE(context->GetDisableWarnings());
}

// The stored limits are percentages while the zoom is a factor: 50 and 200 become 0.5 and 2.0, and
// requests beyond them are clamped to these.
TEST(ContextSettings, ZoomLimitsComeFromTheDisplaySettings) {
    auto context = ContextOver("Display { MinimumZoom 50\nMaximumZoom 200 }");
    context->SetZoom(0.2);
    EXPECT_DOUBLE_EQ(context->GetZoom(), 0.5);
    context->SetZoom(7.0);
    EXPECT_DOUBLE_EQ(context->GetZoom(), 2.0);
}

// With the lower limit at 0, clamping can no longer turn 0.0 or -2.0 into a usable zoom, so such
// requests leave the current 1.0 in place. A positive 0.01 is accepted, although the usual minimum
// would have raised it to 0.1.
TEST(ContextSettings, ZoomLimitsOfZeroNeverGiveAZoomOfZero) {
    auto context = ContextOver("Display { MinimumZoom 0 }");
    context->SetZoom(0.0);
    EXPECT_DOUBLE_EQ(context->GetZoom(), 1.0);
    context->SetZoom(-2.0);
    EXPECT_DOUBLE_EQ(context->GetZoom(), 1.0);
    context->SetZoom(0.01);
    EXPECT_DOUBLE_EQ(context->GetZoom(), 0.01);
}

// With AllMidiOutput on, the note player shares the device of the Play section, 2, and its own
// setting of 5 is ignored; with it off, the 5 counts.
TEST(ContextSettings, NotePlayerDeviceFollowsAllMidiOutput) {
    auto all = ContextOver("Play { AllMidiOutput true\nDevice 2 }\nNotePlayer { Device 5 }");
    EXPECT_EQ(all->GetNotePlayerDevice(), 2u);
    auto own = ContextOver("Play { AllMidiOutput false\nDevice 2 }\nNotePlayer { Device 5 }");
    EXPECT_EQ(own->GetNotePlayerDevice(), 5u);
}

TEST(ContextSettings, FontsStartFromTheTemplateAndTheGuitarTabFontLeavesItAlone) {
    auto context = ContextOver("Defaults { FontHeight -14\nFontName Arial\nGuitarTabFontHeight -9 }");
    const LOGFONTA current = context->GetCurrentFont();
    EXPECT_EQ(current.lfHeight, -14);
    EXPECT_STREQ(current.lfFaceName, "Arial");
    EXPECT_EQ(current.lfPitchAndFamily, 0x12);
    const LOGFONTA tabs = context->GetGuitarTabFont();
    EXPECT_EQ(tabs.lfHeight, -9);
    EXPECT_EQ(tabs.lfCharSet, SYMBOL_CHARSET);
    EXPECT_STREQ(tabs.lfFaceName, "ZTW Guitar Tabs");
    // The template is checked after the tab font because both start from the same description: a
    // height of -9, the symbol character set or the tab face showing up here would mean that the
    // tab font had been built in place.
    const LOGFONTA template_ = context->GetFontTemplate();
    EXPECT_EQ(template_.lfHeight, -14) << "texts and lyrics without a font of their own are in the text font";
    EXPECT_STREQ(template_.lfFaceName, "Arial");
    EXPECT_EQ(template_.lfCharSet, ANSI_CHARSET);
}

// The face name field holds LF_FACESIZE characters including the closing zero, so LF_FACESIZE - 1
// of the 80 letters remain. Building a std::string from the field relies on that zero being there.
TEST(ContextSettings, AnOverlongFaceNameIsCutAndEnded) {
    std::string info = "Defaults { FontName ";
    info.append(80, 'F');
    info += " }";
    auto context = ContextOver(info);
    EXPECT_EQ(std::string(context->GetCurrentFont().lfFaceName), std::string(LF_FACESIZE - 1, 'F'));
}

TEST(ContextSettings, AnnouncedSettingsReachTheStoreThroughTheNotifier) {
    auto notifier = std::make_unique<zt::Notifier>();
    // The store needs the notifier's address before ownership moves into the context on the next
    // line; afterwards the local pointer is empty.
    auto config = ConfigFromText("", notifier.get());
    zt::Context context(std::move(notifier), config);
    context.SetSnap(2);
    context.SetDivisionFactor(1.5);
    context.SetShowHandles(true);
    // A snap of 2 is stored as "false", since the store keeps a yes or no and 2 doesn't count as
    // yes. The factor is written with six decimals.
    EXPECT_EQ(config->GetString("Modes.Snap", ""), "false");
    EXPECT_EQ(config->GetString("Preferences.DivisionFactor", ""), "1.500000");
    EXPECT_TRUE(config->GetBool("Preferences.ShowHandles", false));
}

TEST(ContextSettings, PreferencesAreWrittenBackWhenTheContextGoes) {
    auto config = ConfigFromText("");
    {
        zt::Context context(nullptr, config);
        // The flag is set directly in the settings record, which announces nothing, so the value
        // can reach the store only when the context is destroyed.
        context.GetAppSettings()->autoRewind = true;
    }
    EXPECT_TRUE(config->GetBool("Play.AutoRewind", false));
}

TEST(ContextSettings, TheStoreIsSavedToTheConfigurationFileWhenTheContextGoes) {
    zt::test::TempDir dir;
    auto config = ConfigFromText("Limits { CrotchetDuration 480 }");
    {
        zt::Context context(nullptr, config);
        // The path must be in place before the block ends, because the destructor uses it to
        // decide where to save.
        context.GetFolders().configFile = dir / "zt.config";
        context.GetAppSettings()->autoRewind = true;
    }
    auto reread = zt::MakeConfig(nullptr);
    zt::ReadConfigFile(*reread, dir / "zt.config");
    // Comparing the written form of both stores covers the whole content, so a setting lost or
    // altered on the way through the file shows up even if it isn't checked below.
    EXPECT_EQ(WrittenText(*reread), WrittenText(*config));
    EXPECT_TRUE(reread->GetBool("Play.AutoRewind", false));
    EXPECT_EQ(reread->GetInt("Limits.CrotchetDuration", 240), 480);
}

}  // namespace context_settings_test

namespace context_settings_test {

// The recorder is created before the context and outlives it, because the message is raised while
// the context is being destroyed. The closing "Is a directory." is the system's own text for the
// failed rename.
TEST(ContextSettings, ASaveThatFailsTellsTheUserAndKeepsTheOldFile) {
    zt::test::TempDir dir;
    zt::test::RecordingUserDialogs dialogs;
    auto config = ConfigFromText("Limits { CrotchetDuration 480 }");
    {
        zt::Context context(nullptr, config);
        // A folder where the file should be: nothing can be renamed over it.
        std::filesystem::create_directories(dir / "zt.config");
        context.GetFolders().configFile = dir / "zt.config";
    }
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Unable to write to configuration file " + (dir / "zt.config").string() +
                                      ". The settings could not be saved. Is a directory.");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "zt.config"));
}

TEST(ContextSettings, WithoutAConfigurationFileTheUserIsToldOnlyWhenTheStartUpFoundNone) {
    // Neither pass sets a file path, so nothing can be saved in either. Each pass has its own
    // recorder, so a message from one can't be counted in the other.
    for (const bool warn : {false, true}) {
        zt::test::RecordingUserDialogs dialogs;
        {
            zt::Context context(nullptr, ConfigFromText(""));
            context.SetWarnUnsavedSettings(warn);
        }
        EXPECT_EQ(
            dialogs.Texts(),
            warn ? std::vector<std::string>{"No configuration file could be written. The settings could not be saved."}
                 : std::vector<std::string>{});
    }
}

}  // namespace context_settings_test
