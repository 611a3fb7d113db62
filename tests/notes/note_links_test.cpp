// Notes joined by ties, tuplets and beams: undo gives both notes back exactly the links they
// had, and a beam rules its notes' stems.
#include <gtest/gtest.h>

#include <sstream>

#include "notes/beam.h"
#include "song/connectorfactory.h"
#include "support/note_world.h"

using namespace zt::test;

namespace {

class NoteLinksTest : public ::testing::Test {
protected:
    // Each note's dump line followed by the ids its seven links hold.
    std::string Dump(const std::vector<std::shared_ptr<Note>>& notes) {
        std::ostringstream out;
        for (const auto& note : notes) {
            note->Dump(out);
            for (const auto& link : {note->GetTieLeft(), note->GetTieRight(), note->GetSlurLeft(), note->GetSlurRight(),
                                     note->GetTripletLeft(), note->GetTripletRight(), note->GetBeam()}) {
                const auto* object = dynamic_cast<const MusicObjectImpl*>(link.get());
                out << (object ? object->GetId() : 0) << " ";
            }
            out << note->GetTripletNote() << "\n";
        }
        return out.str();
    }

    NoteWorld world;
};

TEST_F(NoteLinksTest, UndoingAJoinRestoresBothNotesExactly) {
    const auto joins = {
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.TieTo(b); },
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.TupletTo(b, 3); },
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.BeamTo(b, true); },
    };
    int tick = 0;
    for (const auto& join : joins) {
        auto a = world.Listed({.tick = tick, .duration = 120}), b = world.Listed({.tick = tick + 120, .duration = 120});
        tick += 480;
        const auto before = Dump({a, b});
        world.song->StartNewOperation("Join");
        ASSERT_EQ(join(*a, b), 0);
        ASSERT_NE(Dump({a, b}), before);
        world.song->Undo();
        EXPECT_EQ(Dump({a, b}), before);
    }
}

TEST_F(NoteLinksTest, ABeamSetsItsNotesStemsAndTheirStemEnds) {
    auto a = world.Listed({.tick = 0, .tone = 30, .duration = 120, .stemDirection = Note::kStemDown});
    auto b = world.Listed({.tick = 120, .tone = 34, .duration = 120, .stemDirection = Note::kStemDown});
    ASSERT_EQ(a->BeamTo(b, true), 0);
    auto beam = std::dynamic_pointer_cast<Beam>(a->GetBeam());
    ASSERT_TRUE(beam);
    beam->Activate(0, 0, 30);
    EXPECT_EQ(a->GetStemDirection(), Note::kStemUp);
    EXPECT_EQ(b->GetStemDirection(), Note::kStemUp);
    EXPECT_TRUE(a->HasTail());
    EXPECT_EQ(a->GetStemEndY(true), beam->GetYAtTick(0));
    world.song->Undo();
    EXPECT_EQ(a->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(beam->GetStemDirection(), 0);
}

}  // namespace
