/*
 * Checks the decisions of a MidiFilter in memory, without any config. Channel messages depend on a
 * track choice, a stave choice and the message's own flag; control changes depend on a three-way
 * override and then on one bit per controller. The setter tests tie each flag number to its setter
 * and its label. Most tests set or clear all bits first, so that a method reading or writing a
 * wrong bit is noticed.
 */
#include "core/midifilter.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Tried from both sides: with all the others set the getter must still say false, and with all the
// others clear the setter must leave just 1 << 17. Clearing it in a full set leaves 29 of the 30
// flags.
TEST(MidiFilter, PatchesFromTextIsFlagSeventeenAlone) {
    MidiFilter filter;
    filter.Flags.set();
    filter.Flags.reset(17);
    EXPECT_FALSE(filter.GetPatchesFromText());

    filter.Flags.reset();
    filter.SetPatchesFromText(true);
    EXPECT_TRUE(filter.GetPatchesFromText());
    EXPECT_EQ(filter.Flags.to_ulong(), 1ul << 17);

    filter.Flags.set();
    filter.SetPatchesFromText(false);
    EXPECT_FALSE(filter.GetPatchesFromText());
    EXPECT_EQ(filter.Flags.count(), 29u);
    EXPECT_FALSE(filter.Flags.test(17));
}

}  // namespace

namespace {

// A new filter already has bits 2 to 29 set, so they are cleared before the asked ones are set.
MidiFilter WithFlags(std::initializer_list<std::size_t> bits) {
    MidiFilter filter;
    filter.Flags.reset();
    for (const std::size_t bit : bits) filter.Flags.set(bit);
    return filter;
}

// Bits 0 and 1 are clear by default, yet messages pass because bits 2 and 3 supply the track and
// stave choice. Controllers 64 to 127 have clear bits and pass because the override is true.
TEST(MidiFilter, AFreshFilterIsTheStoredDefaultAndPassesEverything) {
    const MidiFilter filter;
    EXPECT_EQ(filter.Flags.to_string(), "111111111111111111111111111100");
    EXPECT_EQ(filter.ControlChanges.to_string(), std::string(64, '0') + std::string(64, '1'));
    EXPECT_TRUE(filter.OverrideControlChange == true);
    EXPECT_TRUE(filter.PassesNoteOnOff());
    EXPECT_TRUE(filter.PassesPatch());
    EXPECT_TRUE(filter.PassesPitchBend());
    EXPECT_TRUE(filter.PassesAfterTouch());
    EXPECT_TRUE(filter.PassesChannelPressure());
    for (int controller = 0; controller < 128; ++controller) {
        EXPECT_TRUE(filter.PassesControlChange(controller)) << controller;
    }
}

// The five channel-message tests: a track choice (bit 0 or 2), a stave choice (bit 1 or 3)
// and the message's own bit, whatever the other bits say.
struct MessageCase {
    const char* name;
    std::size_t bit;
    // Pointing at the member function lets one test body run for all five messages.
    bool (MidiFilter::*passes)() const;
};
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name << " (bit " << c.bit << ")";
}

class MidiFilterMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MidiFilterMessageTest, NeedsATrackChoiceAStaveChoiceAndItsOwnBit) {
    const auto& c = GetParam();
    const auto passes = [&](const MidiFilter& filter) { return (filter.*c.passes)(); };
    // The four ways to pair a track bit with a stave bit; the mixed pairs show that the two
    // choices are independent.
    EXPECT_TRUE(passes(WithFlags({0, 1, c.bit})));
    EXPECT_TRUE(passes(WithFlags({2, 3, c.bit})));
    EXPECT_TRUE(passes(WithFlags({0, 3, c.bit})));
    EXPECT_TRUE(passes(WithFlags({2, 1, c.bit})));
    EXPECT_FALSE(passes(WithFlags({1, 3, c.bit}))) << "no track choice";
    EXPECT_FALSE(passes(WithFlags({0, 2, c.bit}))) << "no stave choice";
    // Both choices are fully made here, but the message's own bit is missing.
    EXPECT_FALSE(passes(WithFlags({0, 1, 2, 3})));

    MidiFilter allButOwn;
    allButOwn.Flags.set();
    allButOwn.Flags.reset(c.bit);
    EXPECT_FALSE(passes(allButOwn)) << "another message's bit lets it pass";

    // The message's own bit and both stave bits stay set, so the missing track choice alone has to
    // block it.
    MidiFilter noTracks;
    noTracks.Flags.set();
    noTracks.Flags.reset(0);
    noTracks.Flags.reset(2);
    EXPECT_FALSE(passes(noTracks));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MidiFilterMessageTest,
                         testing::Values(MessageCase{"NoteOnOff", 25, &MidiFilter::PassesNoteOnOff},
                                         MessageCase{"Patch", 26, &MidiFilter::PassesPatch},
                                         MessageCase{"PitchBend", 27, &MidiFilter::PassesPitchBend},
                                         MessageCase{"AfterTouch", 28, &MidiFilter::PassesAfterTouch},
                                         MessageCase{"ChannelPressure", 29, &MidiFilter::PassesChannelPressure}),
                         [](const auto& info) { return std::string(info.param.name); });

// For a controller within 0 to 127, bitSet describes that controller's bit and the others get the
// opposite. For one outside, no single bit is flipped, so false leaves every bit set.
struct ControlChangeCase {
    boost::logic::tribool overrideValue;
    int controller;
    bool bitSet;
    bool passes;
};
void PrintTo(const ControlChangeCase& c, std::ostream* os) {
    // An indeterminate tribool is neither true nor false in a condition, so both questions fail
    // and the last text is chosen.
    const char* override = c.overrideValue ? "true" : !c.overrideValue ? "false" : "indeterminate";
    *os << "override " << override << ", controller " << c.controller << (c.bitSet ? ", bit set" : ", bit clear");
}

class MidiFilterControlChangeTest : public testing::TestWithParam<ControlChangeCase> {};

TEST_P(MidiFilterControlChangeTest, TheOverrideDecidesBeforeTheControllerBit) {
    const auto& c = GetParam();
    MidiFilter filter;
    filter.OverrideControlChange = c.overrideValue;
    // Every other controller's bit is the opposite, so only the asked one can decide.
    filter.ControlChanges.set();
    // The range check is needed because flip throws for a position outside the bit set, and -1
    // would turn into a huge one.
    if (c.controller >= 0 && c.controller < 128) filter.ControlChanges.flip(static_cast<std::size_t>(c.controller));
    // For controller 64 with bitSet true, the step above left 64 as the one clear bit; flipping
    // all of them makes it the one set bit.
    if (c.bitSet) filter.ControlChanges.flip();
    EXPECT_EQ(filter.PassesControlChange(c.controller), c.passes);
}

const boost::logic::tribool kUndecided{boost::logic::indeterminate};

// With true the controller passes though its bit is clear, with false it is held back though its
// bit is set, and just the undecided override follows the bit. The range check comes before all of
// this: -1 and 128 fail even when the override is true.
INSTANTIATE_TEST_SUITE_P(
    Overrides, MidiFilterControlChangeTest,
    testing::Values(ControlChangeCase{true, 7, false, true}, ControlChangeCase{true, 127, false, true},
                    ControlChangeCase{false, 7, true, false}, ControlChangeCase{false, 0, true, false},
                    ControlChangeCase{kUndecided, 0, true, true}, ControlChangeCase{kUndecided, 0, false, false},
                    ControlChangeCase{kUndecided, 64, true, true}, ControlChangeCase{kUndecided, 127, false, false},
                    // Beyond 0-127 nothing passes, with every bit set.
                    ControlChangeCase{true, -1, false, false}, ControlChangeCase{true, 128, false, false},
                    ControlChangeCase{kUndecided, 128, false, false}));

// Tests both sides of the border between 63 and 64, which the true override of a fresh filter
// would hide.
TEST(MidiFilter, TheDefaultControllerSetPassesTheLowerHalfOnceUndecided) {
    MidiFilter filter;
    filter.OverrideControlChange = boost::logic::indeterminate;
    EXPECT_TRUE(filter.PassesControlChange(0));
    EXPECT_TRUE(filter.PassesControlChange(63));
    EXPECT_FALSE(filter.PassesControlChange(64));
    EXPECT_FALSE(filter.PassesControlChange(127));
}

// Each setter owns exactly one bit, and its dialog label names it.
struct SetterCase {
    std::size_t bit;
    void (MidiFilter::*set)(bool);
    const char* label;
};
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << "bit " << c.bit << " \"" << c.label << "\"";
}

class MidiFilterSetterTest : public testing::TestWithParam<SetterCase> {};

// Starting from all clear shows that setting touches no other bit, and starting from all set shows
// the same for clearing: 29 of 30 flags remain.
TEST_P(MidiFilterSetterTest, SetsAndClearsOnlyItsBit) {
    const auto& c = GetParam();
    MidiFilter filter;
    filter.Flags.reset();
    (filter.*c.set)(true);
    EXPECT_EQ(filter.Flags.to_ulong(), 1ul << c.bit);
    filter.Flags.set();
    (filter.*c.set)(false);
    EXPECT_EQ(filter.Flags.count(), 29u);
    EXPECT_FALSE(filter.Flags.test(c.bit));
    EXPECT_EQ(MidiFilterFlagLabel(c.bit), c.label);
}

// Bit 17 has a setter but an empty label. The numbers 12, 16 and 18 to 24 are left out because no
// setter here owns them.
INSTANTIATE_TEST_SUITE_P(
    Flags, MidiFilterSetterTest,
    testing::Values(
        SetterCase{0, &MidiFilter::SetUseCurrentTrack, "Use current track"},
        SetterCase{1, &MidiFilter::SetUseCurrentStave, "Use current stave"},
        SetterCase{2, &MidiFilter::SetTracks, "Tracks"}, SetterCase{3, &MidiFilter::SetStaves, "Staves"},
        SetterCase{4, &MidiFilter::SetMidiEvents, "MIDI Events"},
        SetterCase{5, &MidiFilter::SetTimeSignatures, "Time Signatures"},
        SetterCase{6, &MidiFilter::SetKeySignatures, "Key Signatures"}, SetterCase{7, &MidiFilter::SetTempo, "Tempo"},
        SetterCase{8, &MidiFilter::SetTrackName, "Track name"},
        SetterCase{9, &MidiFilter::SetInstrumentName, "Instrument name"},
        SetterCase{10, &MidiFilter::SetLyrics, "Lyrics"}, SetterCase{11, &MidiFilter::SetExtendedFlag, "Extended Flag"},
        SetterCase{13, &MidiFilter::SetSystemExclusive, "System exclusive"},
        SetterCase{14, &MidiFilter::SetGuitarTab, "Guitar Tab"}, SetterCase{15, &MidiFilter::SetOrnament, "Ornament"},
        SetterCase{17, &MidiFilter::SetPatchesFromText, ""}, SetterCase{25, &MidiFilter::SetNoteOnOff, "Note On/Off"},
        SetterCase{26, &MidiFilter::SetPatch, "Patch"}, SetterCase{27, &MidiFilter::SetPitchBend, "Pitch Bend"},
        SetterCase{28, &MidiFilter::SetAfterTouch, "After Touch"},
        SetterCase{29, &MidiFilter::SetChannelPressure, "Channel Pressure"}));

// Samples the gaps between the setters' bits, and 30, which lies just past the last flag: the
// label lookup has to answer for a number outside the set too.
TEST(MidiFilter, BitsWithoutASetterHaveNoLabel) {
    for (const std::size_t bit : {12u, 16u, 18u, 24u, 30u}) {
        EXPECT_EQ(MidiFilterFlagLabel(bit), "") << bit;
    }
}

}  // namespace
