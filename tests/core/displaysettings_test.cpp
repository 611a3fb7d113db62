/*
 * Checks that the display settings read each field from its own key and use the right default when
 * the key is absent. A single table ties key, member and default together, and both tests walk
 * through it. ShowTabBodies has three states and is therefore checked apart from the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/displaysettings.h"
#include "support/config_text.h"

namespace {

// The pointer to member lets one loop reach a different field of the record for each row.
struct DisplayField {
    const char* key;
    int DisplaySettings::*member;
    int fallback;
};

// The display keys with their defaults, in the record's order.
const DisplayField kFields[] = {
    {"AllowDoubleDottedNotes", &DisplaySettings::AllowDoubleDottedNotes, 1},
    {"CrescendoLineThickness", &DisplaySettings::CrescendoLineThickness, 2},
    {"DiminuendoLineThickness", &DisplaySettings::DiminuendoLineThickness, 2},
    {"PedalRegionLineThickness", &DisplaySettings::PedalRegionLineThickness, 2},
    {"OctaveRegionLineThickness", &DisplaySettings::OctaveRegionLineThickness, 2},
    {"RepeatRegionLineThickness", &DisplaySettings::RepeatRegionLineThickness, 2},
    {"RepeatContinueLineThickness", &DisplaySettings::RepeatContinueLineThickness, 2},
    {"OctaveRegionUse8va", &DisplaySettings::OctaveRegionUse8va, 0},
    {"CrescendoGap", &DisplaySettings::CrescendoGap, 20},
    {"DiminuendoGap", &DisplaySettings::DiminuendoGap, 20},
    {"MinimumZoom", &DisplaySettings::MinimumZoom, 10},
    {"MaximumZoom", &DisplaySettings::MaximumZoom, 1000},
    {"SquareTripletLineThickness", &DisplaySettings::SquareTripletLineThickness, 1},
    {"BarLineThickness", &DisplaySettings::BarLineThickness, 2},
    {"StaveLineThickness", &DisplaySettings::StaveLineThickness, 1},
    {"LedgerLineThickness", &DisplaySettings::LedgerLineThickness, 1},
    {"StemLineThickness", &DisplaySettings::StemLineThickness, 1},
    {"SpaceAfterBarLine", &DisplaySettings::SpaceAfterBarLine, 50},
    {"SpaceBeforeBarLine", &DisplaySettings::SpaceBeforeBarLine, 50},
    {"DefaultBeamExtension", &DisplaySettings::DefaultBeamExtension, 8},
    {"MinBeamExtension", &DisplaySettings::MinBeamExtension, 6},
    {"MaxBeamExtension", &DisplaySettings::MaxBeamExtension, 20},
    {"CurveAccuracy", &DisplaySettings::CurveAccuracy, 64},
    {"MinimumRegionSpan", &DisplaySettings::MinimumRegionSpan, 192},
    {"MidiEvents", &DisplaySettings::MidiEvents, -1},
    {"LayoutMarks", &DisplaySettings::LayoutMarks, 1},
    {"UseSquareTriplets", &DisplaySettings::UseSquareTriplets, 0},
    {"CancelKeySignatures", &DisplaySettings::CancelKeySignatures, 0},
};

// The defaults exist in two places, in the reading constructor and in the record itself. Checking
// both against the table keeps them from drifting apart.
TEST(DisplaySettings, EmptyStoreAndTheRecordsOwnDefaultsAgree) {
    auto config = ConfigFromText("");
    const DisplaySettings read(*config);
    const DisplaySettings made;
    for (const DisplayField& f : kFields) {
        EXPECT_EQ(read.*f.member, f.fallback) << f.key;
        EXPECT_EQ(made.*f.member, f.fallback) << f.key;
    }
    // With no key present the setting stays undecided, which is neither true nor false.
    EXPECT_TRUE(boost::logic::indeterminate(read.ShowTabBodies));
}

TEST(DisplaySettings, EachFieldComesFromItsOwnKey) {
    auto config = ConfigFromText("Display { ShowTabBodies false }");
    // Each key gets a number of its own, from 500 for the first row to 527 for the last, and none
    // of them is a default. A field read from a neighbour's key is therefore off by one, and a key
    // that is never read shows its default. Both loops must run in table order for the numbers to
    // match.
    int value = 500;
    for (const DisplayField& f : kFields) config->SetInt(std::string("Display.") + f.key, value++);
    const DisplaySettings read(*config);
    value = 500;
    for (const DisplayField& f : kFields) EXPECT_EQ(read.*f.member, value++) << f.key;
    EXPECT_FALSE(read.ShowTabBodies);
    EXPECT_TRUE(DisplaySettings(*ConfigFromText("Display { ShowTabBodies true }")).ShowTabBodies);
    // The words true and false decide the setting; a 1 doesn't count as true and leaves it
    // undecided.
    EXPECT_TRUE(
        boost::logic::indeterminate(DisplaySettings(*ConfigFromText("Display { ShowTabBodies 1 }")).ShowTabBodies));
}

}  // namespace
