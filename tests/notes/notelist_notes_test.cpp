// What the song's note list does with the notes in it: counting their after-touch points and
// mapping their patches through the record patch table.
#include <gtest/gtest.h>

#include "support/note_world.h"

namespace zt::test {
namespace {

class NoteListNotesTest : public ::testing::Test {
protected:
    NoteListNotesTest() {
        otherStave = MakeStave(world.Services(), {}, "Bass", 1);
        world.song->GetStaveList()->AddStave(otherStave);
    }
    NoteList& Notes() { return *world.song->GetNoteList(); }

    NoteWorld world;
    std::shared_ptr<Stave> otherStave;
};

TEST_F(NoteListNotesTest, TypeTwentyCountsTheAfterTouchPointsOfTheNotes) {
    auto a = world.Listed({.tick = 0});
    auto b = world.Listed({.tick = 240});
    a->SetAfterTouches({AfterTouch(0, 1), AfterTouch(10, 2)});
    b->SetAfterTouches({AfterTouch(5, 3)});
    b->SetStave(otherStave);
    world.Listed({.tick = 480});  // none
    EXPECT_EQ(Notes().CountOfType(20, nullptr, nullptr), 3);
    EXPECT_EQ(Notes().CountOfType(20, world.stave, nullptr), 2);
    EXPECT_EQ(Notes().CountOfType(20, otherStave, world.track), 1);
    EXPECT_EQ(Notes().CountOfType(20, nullptr, MakeTrackToken()), 0);
    EXPECT_EQ(Notes().CountOfType(15, nullptr, nullptr), 3) << "other types count objects";
}

TEST_F(NoteListNotesTest, TranslateNotePatchesMapsThroughTheRecordTableUndoably) {
    world.context.GetSupportLists().recordPatchTable[5] = 0x10007;  // only the low 16 bits count
    world.context.GetSupportLists().recordPatchTable[128] = 40;
    auto mapped = world.Listed({.tick = 0});
    auto last = world.Listed({.tick = 10});
    auto ownPatch = world.Listed({.tick = 20});  // plays the track's patch
    mapped->SetPatch(5);
    last->SetPatch(128);
    world.NextOperation();
    Notes().TranslateNotePatches();
    EXPECT_EQ(mapped->GetPatch(), 7);
    EXPECT_EQ(last->GetPatch(), 40);
    EXPECT_EQ(ownPatch->GetPatch(), Note::kTrackPatch) << "0xFFFF lies outside the table";
    world.song->Undo();
    EXPECT_EQ(mapped->GetPatch(), 5);
    EXPECT_EQ(last->GetPatch(), 128);
}

}  // namespace
}  // namespace zt::test
