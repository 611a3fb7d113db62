/*
 * Checks how MIDI filters travel between the config store and the context. A context made over a
 * config loads one filter for each of eight kinds, and SaveMidiFilters writes them back as three
 * text values each under "Filters.". The tests compare those texts exactly, send them through a
 * save and a reload, and feed MidiFilter::Load short, long and damaged texts. Bit sets are written
 * with the highest bit first, so the last character is bit 0.
 */
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>

#include "core/context.h"
#include "core/midifilter.h"
#include "support/config_text.h"
#include "support/log_capture.h"

namespace midifilter_settings_test {

// A bit-set text of the given width with the given bits set (most significant first).
std::string BitText(std::size_t width, std::initializer_list<std::size_t> ones) {
    std::string text(width, '0');
    // The leftmost character is the highest bit, so positions count from the right: BitText(30,
    // {0, 2}) sets text[29] and text[27] and ends in "101".
    for (const std::size_t bit : ones) text[width - 1 - bit] = '1';
    return text;
}

// Thirty flags with bits 2 to 29 set; the two zeros at the end are bits 1 and 0.
const std::string kDefaultFlags = "111111111111111111111111111100";
// The first 64 characters are the high bits, so controllers 64 to 127 are clear and 0 to 63 are
// set.
const std::string kDefaultControlChanges = [] {
    std::string text(128, '1');
    std::fill_n(text.begin(), 64, '0');
    return text;
}();

// Callers pass a copy of their shared pointer and keep their own, which lets them read from the
// same config what the context saved.
std::unique_ptr<zt::Context> ContextOver(std::shared_ptr<zt::IConfig> config) {
    return std::make_unique<zt::Context>(nullptr, std::move(config));
}

// Keeps the order in which WrittenKeys reports the keys, since one test compares that order.
// Searching backwards from position 0 can only match at the start, so this is a prefix test.
std::vector<std::string> FilterKeys(zt::IConfig& config) {
    std::vector<std::string> keys;
    for (const auto& key : WrittenKeys(config)) {
        if (key.rfind("Filters.", 0) == 0) keys.push_back(key);
    }
    return keys;
}

TEST(MidiFilterSettings, AnEmptyStoreGivesEightDefaultFiltersThatSaveInOrder) {
    auto config = ConfigFromText("");
    auto context = ContextOver(config);
    ASSERT_EQ(context->GetMidiFilters().size(), 8u);
    for (const auto& [kind, filter] : context->GetMidiFilters()) {
        EXPECT_TRUE(filter == MidiFilter{}) << MidiFilterKindName(kind);
        // Comparing a tribool with true gives another tribool, which counts as true only when it
        // is definite; an indeterminate override would fail here.
        EXPECT_TRUE(filter.OverrideControlChange == true);
    }

    context->SaveMidiFilters();
    // Eight kinds with three fields each make 24 keys. Default comes last, and the override
    // precedes the two bit sets.
    std::vector<std::string> expected;
    for (const char* name : {"FileIn", "FileOut", "Merge", "Paste", "PasteSpecial", "Play", "Record", "Default"}) {
        for (const char* field : {"OverrideControlChange", "Flags", "ControlChanges"}) {
            expected.push_back(std::string("Filters.") + name + "." + field);
        }
    }
    EXPECT_EQ(FilterKeys(*config), expected);
    EXPECT_EQ(config->GetString("Filters.Play.Flags", ""), kDefaultFlags);
    EXPECT_EQ(config->GetString("Filters.Play.OverrideControlChange", ""), "true");
    EXPECT_EQ(config->GetString("Filters.Default.ControlChanges", ""), kDefaultControlChanges);
}

TEST(MidiFilterSettings, EditedFiltersSurviveASaveAndAReload) {
    auto config = ConfigFromText("");
    auto context = ContextOver(config);
    MidiFilter& record = context->GetMidiFilters()[MidiFilterKind::Record];
    record.OverrideControlChange = boost::logic::indeterminate;
    // Clears the default bits first, so that the saved text shows just the three setters below:
    // bits 0, 3 and 17.
    record.Flags.reset();
    record.SetUseCurrentTrack(true);
    record.SetStaves(true);
    record.SetPatchesFromText(true);
    record.ControlChanges.reset();
    // The two ends of the range, so a text written in reverse or one position off would not match
    // BitText(128, {0, 127}) unless both ends were still right; the asymmetric Flags text covers
    // reversal.
    record.ControlChanges.set(0);
    record.ControlChanges.set(127);
    context->GetMidiFilters()[MidiFilterKind::Merge].OverrideControlChange = false;
    context->SaveMidiFilters();

    EXPECT_EQ(config->GetString("Filters.Record.OverrideControlChange", ""), "indeterminate");
    EXPECT_EQ(config->GetString("Filters.Record.Flags", ""), "000000000000100000000000001001");
    EXPECT_EQ(config->GetString("Filters.Record.ControlChanges", ""), BitText(128, {0, 127}));
    EXPECT_EQ(config->GetString("Filters.Merge.OverrideControlChange", ""), "false");

    // Goes through the written text into a separate config, so nothing can be carried over in
    // memory.
    auto reloaded = ContextOver(ConfigFromText(WrittenText(*config)));
    // Filter equality has to treat two indeterminate overrides as equal, although the tribool
    // comparison itself gives indeterminate for them.
    EXPECT_TRUE(reloaded->GetMidiFilters() == context->GetMidiFilters());
    EXPECT_TRUE(boost::logic::indeterminate(reloaded->GetMidiFilters()[MidiFilterKind::Record].OverrideControlChange));
}

TEST(MidiFilterSettings, SavingCreatesADefaultEntryForAMissingKind) {
    auto config = ConfigFromText("");
    auto context = ContextOver(config);
    // Saving must not depend on the map being full: it puts all eight kinds back and writes all 24
    // keys.
    context->GetMidiFilters().clear();
    context->SaveMidiFilters();
    EXPECT_EQ(context->GetMidiFilters().size(), 8u);
    EXPECT_EQ(FilterKeys(*config).size(), 24u);
    EXPECT_EQ(config->GetString("Filters.PasteSpecial.Flags", ""), kDefaultFlags);
}

// One filter's keys read from stored text; the others stay at their defaults.
struct LoadCase {
    const char* name;
    std::string info;  // under Filters.Paste
    const char* overrideText;
    std::string flags;
    std::string controlChanges;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class MidiFilterLoadTest : public testing::TestWithParam<LoadCase> {};

// Indeterminate has to be asked first, because in a condition it counts as not true and would come
// out as "false".
std::string OverrideText(boost::logic::tribool value) {
    if (boost::logic::indeterminate(value)) return "indeterminate";
    return value ? "true" : "false";
}

// Each case's text is placed inside the Paste section, for example "Filters { Paste { Flags 101 }
// }". The filter is read once directly and once through a context, which must agree, and the Play
// filter must stay at its defaults.
TEST_P(MidiFilterLoadTest, ReadsTheStoredTextsOrTheirDefaults) {
    const auto& c = GetParam();
    std::string info = "Filters { Paste { ";
    info.append(c.info).append(" } }");
    auto config = ConfigFromText(info);
    const MidiFilter filter = MidiFilter::Load(*config, "Paste");
    EXPECT_EQ(OverrideText(filter.OverrideControlChange), c.overrideText);
    EXPECT_EQ(filter.Flags.to_string(), c.flags);
    EXPECT_EQ(filter.ControlChanges.to_string(), c.controlChanges);

    auto context = ContextOver(config);
    EXPECT_TRUE(context->GetMidiFilters()[MidiFilterKind::Paste] == filter);
    EXPECT_TRUE(context->GetMidiFilters()[MidiFilterKind::Play] == MidiFilter{});
}

TEST(MidiFilterSettings, ADamagedTextIsReportedWithItsKeyAndNothingElseIs) {
    // Flags holds the letter O between two ones and "yes" is not an accepted override, so both are
    // damaged. "01" is merely short and sets bit 0 without a warning.
    auto config = ConfigFromText("Filters { Record { Flags 1O1\nOverrideControlChange yes\nControlChanges 01 } }");
    zt::test::LogCapture log;
    const MidiFilter filter = MidiFilter::Load(*config, "Record");
    const auto records = log.Records();
    // The records follow the order in which Load reads the fields, not the order of the text: the
    // override comes first although Flags is written before it.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].severity, "warning");
    EXPECT_NE(records[0].message.find("Filters.Record.OverrideControlChange"), std::string::npos);
    EXPECT_NE(records[1].message.find("Filters.Record.Flags"), std::string::npos);
    EXPECT_TRUE(filter.OverrideControlChange == true);
    EXPECT_EQ(filter.Flags.to_string(), kDefaultFlags);
    EXPECT_EQ(filter.ControlChanges.to_string(), BitText(128, {0}));
}

// Expected results for a stored "0": one character replaces the whole default, and the bits it
// does not reach are cleared.
const std::string k30Zeros(30, '0');
const std::string k128Zeros(128, '0');

// In LongControlChanges the text has 129 characters with a one at each end. The first 128 count,
// so the leading one lands on bit 127 and the closing one is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, MidiFilterLoadTest,
    testing::Values(
        LoadCase{"Missing", "", "true", kDefaultFlags, kDefaultControlChanges},
        LoadCase{"OverrideFalse", "OverrideControlChange false", "false", kDefaultFlags, kDefaultControlChanges},
        LoadCase{"OverrideUndecided", "OverrideControlChange indeterminate", "indeterminate", kDefaultFlags,
                 kDefaultControlChanges},
        LoadCase{"FullFlags", "Flags 100000000000000000000000000001", "true", "100000000000000000000000000001",
                 kDefaultControlChanges},
        // A shorter text fills the lowest bits, its last character bit 0.
        LoadCase{"ShortFlags", "Flags 101", "true", BitText(30, {0, 2}), kDefaultControlChanges},
        LoadCase{"ShortControlChanges", "ControlChanges 11", "true", kDefaultFlags, BitText(128, {0, 1})},
        // Of a longer text only the first characters count.
        LoadCase{"LongFlags", "Flags 1000000000000000000000000000010111", "true", "100000000000000000000000000001",
                 kDefaultControlChanges},
        LoadCase{"LongControlChanges", "ControlChanges " + BitText(129, {128, 0}), "true", kDefaultFlags,
                 BitText(128, {127})},
        // Damaged texts give the key's default, the other keys still count.
        LoadCase{"DamagedFlags", "Flags 10x1\nOverrideControlChange false", "false", kDefaultFlags,
                 kDefaultControlChanges},
        LoadCase{"DamagedControlChanges", "ControlChanges 12\nFlags 0", "true", k30Zeros, kDefaultControlChanges},
        LoadCase{"DamagedOverride", "OverrideControlChange maybe\nControlChanges 0", "true", kDefaultFlags, k128Zeros}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace midifilter_settings_test
