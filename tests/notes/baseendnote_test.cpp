// The pending note ends and after-touch points of MIDI import and export.
#include <gtest/gtest.h>

#include <sstream>

#include "notation/keysig.h"
#include "notes/baseendnote.h"
#include "support/note_world.h"

namespace zt::test {
namespace {

// Builds pending note ends and an after-touch point from field records and checks their order,
// their values and the line that Dump prints. They work without a context, track or stave. When
// these are given, Dump takes the pitch from the stave's key signature and a channel of 255 from
// the track.
TEST(BaseEndNote, OrderedByTimeThenKey) {
    NoteEnd early({.time = 100, .key = 40}), sameTimeLower({.time = 100, .key = 30}), late({.time = 200, .key = 1});
    EXPECT_TRUE(early.IsBefore(late));
    EXPECT_FALSE(late.IsBefore(early));
    EXPECT_TRUE(sameTimeLower.IsBefore(early));
    EXPECT_FALSE(early.IsBefore(early));
    // A time step weighs 200, more than the highest MIDI key, 127, so time decides before key:
    // early gives 20140, late 40101.
    EXPECT_EQ(early.GetSortKey(), 100u * 200 + 40 + 100);
    EXPECT_EQ(early.GetObjectType(), 3);
    EXPECT_EQ(early.GetKind(), 260);
    EXPECT_EQ(early.GetClassName(), "BaseEndNote");
}

TEST(BaseEndNote, AnAfterTouchPointCarriesItsValueAndNoVelocity) {
    TempAfterTouch point({.time = 5, .velocity = 90}, 33);
    EXPECT_EQ(point.GetValue(), 33);
    EXPECT_EQ(point.GetVelocity(), 0);
    EXPECT_EQ(point.GetObjectType(), 20);
}

TEST(BaseEndNote, DumpsThePitchInTheKeyOfItsStave) {
    NoteWorld world;
    world.song->AddToList(CreateKeySig(world.Services(), world.stave, 0, KeyRecord{2, 0, 0}));
    // Key 38 is the step F, three above the C at 35; the two sharps raise its pitch from 65 to 66.
    NoteEnd end({.context = &world.context,
                 .track = world.track,
                 .time = 480,
                 .key = 38,
                 .channel = 255,
                 .staveIndex = world.stave->GetNumber(),
                 .velocity = 64});
    std::ostringstream out;
    end.Dump(out);
    EXPECT_EQ(out.str(), "   480\tnoteoff\t\tchan\t3\tpitch\t66\tvel\t64\n")
        << "F sharp in D major, the track's channel";

    NoteEnd detached({.time = 7});
    std::ostringstream tickOnly;
    detached.Dump(tickOnly);
    EXPECT_EQ(tickOnly.str(), "     7");
}

}  // namespace
}  // namespace zt::test
