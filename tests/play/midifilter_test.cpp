/*
 * Checks that the patches-from-text getter and setter use bit 17 of the flags and leave the others
 * alone, starting from all set and from none.
 */
#include "play/midifilter.h"

#include <gtest/gtest.h>

namespace {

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
    // Clearing one flag of thirty leaves 29.
    EXPECT_EQ(filter.Flags.count(), 29u);
    EXPECT_FALSE(filter.Flags.test(17));
}

}  // namespace
