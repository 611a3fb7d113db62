// Joining notes with ties, slurs, tuplets and beams: the checks and their result codes, the
// warnings, the connectors made, merging beams, undo, and the chains of ties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/iselectlist.h"
#include "notes/beam.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "support/user_dialogs.h"
#include "tests/notes/connector_world.h"

using namespace zt::test;

namespace {

// The seven links of a note as the ids of what they hold, 0 for none.
std::string LinkDump(const zt::ITieable& note) {
    std::ostringstream out;
    for (const auto& link : {note.GetTieLeft(), note.GetTieRight(), note.GetSlurLeft(), note.GetSlurRight(),
                             note.GetTripletLeft(), note.GetTripletRight(), note.GetBeam()}) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(link.get());
        out << (object ? object->GetId() : 0) << " ";
    }
    return out.str();
}

class LinksTest : public ::testing::Test {
protected:
    LinksTest() { world.config->SetBool("Warnings.TieDifferentPitchNotes", false); }

    int ExtrasOfType(int objectType) { return world.song->GetExtrasList()->CountOfType(objectType, nullptr, nullptr); }

    ConnectorWorld world;
    RecordingUserDialogs dialogs;
};

TEST_F(LinksTest, TieChecksComeInTheirOrder) {
    auto otherTrack = MakeTrackToken();
    auto otherStave = MakeStaveToken();
    auto a = world.Note({.tick = 0}), b = world.Note({.tick = 240}), c = world.Note({.tick = 480});
    ASSERT_EQ(a->TieTo(b), 0);
    struct Case {
        const char* name;
        std::shared_ptr<LinkNote> from, to;
        int code;
    } cases[] = {
        {"to a note tied on its left", c, b, 1},
        {"from a note tied on its right", a, c, 2},
        {"tracks before staves", c, world.Note({.tick = 720}, otherTrack, otherStave), 3},
        {"other stave", c, world.Note({.tick = 720}, world.track, otherStave), 4},
        {"itself", c, c, 5},
    };
    for (const auto& k : cases) EXPECT_EQ(k.from->TieTo(k.to), k.code) << k.name;
    EXPECT_EQ(ExtrasOfType(7), 1);
    EXPECT_TRUE(dialogs.Requests().empty());
}

TEST_F(LinksTest, TieToLinksBothNotesToANewTie) {
    auto a = world.Note({.tick = 0, .stem = 1}), b = world.Note({.tick = 240});
    EXPECT_EQ(a->TieTo(b), 0);
    auto tie = std::dynamic_pointer_cast<Tie>(a->GetTieRight());
    ASSERT_TRUE(tie);
    EXPECT_EQ(b->GetTieLeft(), tie);
    EXPECT_EQ(tie->GetFromNote(), a);
    EXPECT_EQ(tie->GetToNote(), b);
    EXPECT_EQ(std::make_tuple(tie->GetFlip(), tie->GetStartCurveExtension(), tie->GetEndCurveExtension(),
                              tie->GetCurvature()),
              std::make_tuple(0, 2, 2, 4));
    EXPECT_TRUE(tie->IsInSongList());

    auto down = world.Note({.tick = 480, .stem = 0}), next = world.Note({.tick = 720});
    down->TieTo(next);
    EXPECT_EQ(std::dynamic_pointer_cast<Tie>(down->GetTieRight())->GetFlip(), 1) << "over the notes for stems down";
}

TEST_F(LinksTest, TieWarningsAskAndMayRefuse) {
    world.config->SetBool("Warnings.TieDifferentPitchNotes", true);
    auto a = world.Note({.tick = 0, .tone = 30}), b = world.Note({.tick = 240, .tone = 31});
    dialogs.warningOk = false;
    EXPECT_EQ(a->TieTo(b), 1);
    EXPECT_EQ(a->GetTieRight(), nullptr);
    EXPECT_EQ(ExtrasOfType(7), 0);

    dialogs.warningOk = true;
    dialogs.tickDontShowAgain = true;
    EXPECT_EQ(a->TieTo(b), 0);
    EXPECT_FALSE(world.config->GetBool("Warnings.TieDifferentPitchNotes", true));
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Notes have different pitches. Tie anyway?",
                                                         "Notes have different pitches. Tie anyway?"}));
}

TEST_F(LinksTest, TieOfNotesThatDoNotFollowOnAsksFirst) {
    auto a = world.Note({.tick = 0, .duration = 240}), b = world.Note({.tick = 300});
    dialogs.warningOk = false;
    EXPECT_EQ(a->TieTo(b), 1);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Notes are not consecutive. Tie anyway?"}));
    world.config->SetBool("Warnings.TieUnconsecutiveNotes", false);
    EXPECT_EQ(a->TieTo(b), 0);
    EXPECT_EQ(dialogs.Requests().size(), 1u);
}

TEST_F(LinksTest, SlursAndTupletsTakeTheirShapes) {
    auto a = world.Note({.tick = 0, .stem = 1}), b = world.Note({.tick = 240}), c = world.Note({.tick = 480});
    EXPECT_EQ(a->SlurTo(c), 0);
    auto slur = std::dynamic_pointer_cast<TieImpl>(a->GetSlurRight());
    ASSERT_TRUE(slur);
    EXPECT_EQ(std::make_tuple(slur->GetKind(), slur->GetFlip(), slur->GetStartCurveExtension(), slur->GetCurvature()),
              std::make_tuple(325, 0, 3, 20))
        << "a slur's ends meet its notes: a third of a spacing past the half spacing off the head";
    EXPECT_EQ(a->SlurTo(b), 2);
    EXPECT_EQ(b->SlurTo(c), 1);

    EXPECT_EQ(a->TupletTo(b, 3), 0);
    auto tuplet = std::dynamic_pointer_cast<Triplet>(a->GetTripletRight());
    ASSERT_TRUE(tuplet);
    EXPECT_EQ(std::make_tuple(tuplet->GetFlip(), tuplet->GetCount(), tuplet->GetEndCurveExtension()),
              std::make_tuple(1, 3, 15));
    EXPECT_EQ(a->GetTripletNote(), 1);
    EXPECT_EQ(b->GetTripletNote(), 1);
    EXPECT_EQ(b->AddToTuplet(c, tuplet), 0);
    EXPECT_EQ(c->GetTripletLeft(), tuplet);
    EXPECT_EQ(ExtrasOfType(22), 1) << "extending a tuplet lists it once";

    c->SetTripletLeft(nullptr);
    EXPECT_EQ(c->GetTripletNote(), 0);
}

TEST_F(LinksTest, BeamToResultCodes) {
    auto otherTrack = MakeTrackToken();
    struct Case {
        const char* name;
        LinkNote::Fields first, second;
        int code;
    } cases[] = {
        {"a grace quaver and a quaver", {.tick = 0, .duration = 120, .grace = 1}, {.tick = 120, .duration = 120}, 6},
        {"crotchets at one beat", {.tick = 0}, {.tick = 0, .tone = 34}, 0},
        {"crotchets at two beats", {.tick = 0}, {.tick = 240}, 7},
        {"semibreves at one beat", {.tick = 0, .duration = 960}, {.tick = 0, .tone = 34, .duration = 960}, 7},
        {"crotchets of two lengths", {.tick = 0}, {.tick = 0, .duration = 480}, 7},
        {"quavers", {.tick = 0, .duration = 120}, {.tick = 120, .duration = 120}, 0},
    };
    for (const auto& c : cases) {
        auto a = world.Note(c.first), b = world.Note(c.second);
        EXPECT_EQ(a->BeamTo(b, true), c.code) << c.name;
        EXPECT_EQ(a->GetBeam() != nullptr, c.code == 0) << c.name;
    }
    auto a = world.Note({.tick = 0, .duration = 120}), b = world.Note({.tick = 120, .duration = 120});
    EXPECT_EQ(a->BeamTo(world.Note({.tick = 0}, otherTrack, MakeStaveToken()), true), 3);
    EXPECT_EQ(a->BeamTo(world.Note({.tick = 0}, world.track, MakeStaveToken()), true), 4);
    EXPECT_EQ(a->BeamTo(a, true), 5);
    ASSERT_EQ(a->BeamTo(b, true), 0);
    EXPECT_EQ(b->BeamTo(a, true), 1);
}

TEST_F(LinksTest, ANewBeamStartsFromTheStepsAndTheFirstNotesStem) {
    auto a = world.Note({.tick = 0, .tone = 30, .duration = 120, .stem = 0});
    auto b = world.Note({.tick = 120, .tone = 34, .duration = 120});
    ASSERT_EQ(a->BeamTo(b, false), 0);
    auto beam = std::dynamic_pointer_cast<Beam>(a->GetBeam());
    ASSERT_TRUE(beam);
    EXPECT_EQ(b->GetBeam(), beam);
    EXPECT_EQ(std::make_tuple(beam->GetLeftEnd(), beam->GetRightEnd(), beam->GetStemDirection()),
              std::make_tuple(38, 42, 0));
    EXPECT_EQ(beam->GetLiveNotes(), (std::vector<std::shared_ptr<zt::ITieable>>{a, b}));
    EXPECT_TRUE(beam->IsInSongList());

    auto c = world.Note({.tick = 240, .tone = 30, .duration = 120});
    ASSERT_EQ(c->BeamTo(b, true), 0) << "the beamed note's beam takes the other in";
    EXPECT_EQ(c->GetBeam(), beam);
    EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(22, 22));
}

TEST_F(LinksTest, MergingTwoBeamsRemovesTheOtherUndoably) {
    auto a = world.Note({.tick = 0, .duration = 120}), b = world.Note({.tick = 120, .duration = 120});
    auto c = world.Note({.tick = 240, .duration = 120}), d = world.Note({.tick = 360, .duration = 120});
    a->BeamTo(b, true);
    c->BeamTo(d, true);
    auto kept = std::dynamic_pointer_cast<Beam>(a->GetBeam());
    auto other = std::dynamic_pointer_cast<Beam>(c->GetBeam());
    other->Select();
    const auto before = LinkDump(*a) + LinkDump(*b) + LinkDump(*c) + LinkDump(*d);

    world.song->StartNewOperation("Beam Selected Notes");
    ASSERT_EQ(b->BeamTo(c, true), 0);
    EXPECT_EQ(kept->GetLiveNotes().size(), 4u);
    EXPECT_EQ(d->GetBeam(), kept);
    EXPECT_FALSE(other->IsInSongList());
    EXPECT_EQ(world.song->GetSelectList()->size(), 0);
    EXPECT_EQ(ExtrasOfType(9), 1);

    world.song->Undo();
    EXPECT_TRUE(other->IsInSongList());
    EXPECT_EQ(ExtrasOfType(9), 2);
    EXPECT_EQ(LinkDump(*a) + LinkDump(*b) + LinkDump(*c) + LinkDump(*d), before);
    EXPECT_EQ(other->GetLiveNotes(), (std::vector<std::shared_ptr<zt::ITieable>>{c, d}));
    EXPECT_EQ(kept->GetLiveNotes().size(), 2u);
}

TEST_F(LinksTest, UndoingAJoinRestoresBothNotesLinks) {
    struct Case {
        const char* name;
        int (*join)(LinkNote&, const std::shared_ptr<LinkNote>&);
        int objectType;
    } cases[] = {
        {"tie", [](LinkNote& a, const std::shared_ptr<LinkNote>& b) { return a.TieTo(b); }, 7},
        {"slur", [](LinkNote& a, const std::shared_ptr<LinkNote>& b) { return a.SlurTo(b); }, 8},
        {"tuplet", [](LinkNote& a, const std::shared_ptr<LinkNote>& b) { return a.TupletTo(b, 3); }, 22},
        {"beam", [](LinkNote& a, const std::shared_ptr<LinkNote>& b) { return a.BeamTo(b, true); }, 9},
    };
    for (const auto& c : cases) {
        auto a = world.Note({.tick = 0, .duration = 120}), b = world.Note({.tick = 120, .duration = 120});
        b->SlurTo(world.Note({.tick = 960}));  // a link that must survive as it is
        const auto before = LinkDump(*a) + "| " + LinkDump(*b);
        const int listed = ExtrasOfType(c.objectType);
        world.song->StartNewOperation(c.name);
        ASSERT_EQ(c.join(*a, b), 0) << c.name;
        EXPECT_NE(LinkDump(*a) + "| " + LinkDump(*b), before) << c.name;
        world.song->Undo();
        EXPECT_EQ(LinkDump(*a) + "| " + LinkDump(*b), before) << c.name;
        EXPECT_EQ(ExtrasOfType(c.objectType), listed) << c.name;
        world.song->Redo();
        EXPECT_EQ(ExtrasOfType(c.objectType), listed + 1) << c.name;
    }
}

TEST_F(LinksTest, ChainsOfTiesMoveAndShiftTogether) {
    auto a = world.Note({.tick = 0, .tone = 30}), b = world.Note({.tick = 240, .tone = 30});
    auto c = world.Note({.tick = 480, .tone = 30});
    a->TieTo(b);
    b->TieTo(c);
    a->ShiftToneWithTies(2, 1);
    EXPECT_EQ(std::make_tuple(a->GetTone(), b->GetTone(), c->GetTone()), std::make_tuple(32, 32, 32));
    c->ShiftToneWithTies(-1, 0);
    EXPECT_EQ(std::make_tuple(a->GetTone(), b->GetTone(), c->GetTone()), std::make_tuple(31, 31, 31));

    a->MoveWithTies(10, 1);
    EXPECT_EQ(a->GetTick(), 0) << "only selected notes are dragged";
}

TEST_F(LinksTest, ChainsMoveWhenNotOnlySelectedNotesAreDragged) {
    ConnectorWorld loose("Modes { DragOnlySelectedNotes false }");
    auto a = loose.Note({.tick = 0}), b = loose.Note({.tick = 240});
    loose.config->SetBool("Warnings.TieDifferentPitchNotes", false);
    a->TieTo(b);
    loose.notifier.actions.clear();
    b->MoveWithTies(10, 0);
    EXPECT_EQ(std::make_pair(a->GetTick(), b->GetTick()), std::make_pair(10, 250));
}

TEST_F(LinksTest, ReleaseAttachmentsAsksForTheWholeGroup) {
    auto a = world.Note({.tick = 0}), b = world.Note({.tick = 240}), lone = world.Note({.tick = 480});
    a->TieTo(b);
    lone->SlurTo(world.Note({.tick = 720}));
    EXPECT_TRUE(lone->ReleaseAttachments(true)) << "slurs alone do not hold a note";
    a->Select();
    EXPECT_FALSE(a->ReleaseAttachments(false)) << "tied to an unselected note";
    b->Select();
    EXPECT_TRUE(b->ReleaseAttachments(false));
    EXPECT_FALSE(b->ReleaseAttachments(true)) << "the tie itself is not selected";
    std::dynamic_pointer_cast<MusicObjectImpl>(a->GetTieRight())->Select();
    EXPECT_TRUE(a->ReleaseAttachments(true));
}

TEST_F(LinksTest, FixConnectorStaveFollowsTheFirstNote) {
    auto a = world.Note({.tick = 0}), b = world.Note({.tick = 240});
    a->TieTo(b);
    auto tie = std::dynamic_pointer_cast<Tie>(a->GetTieRight());
    EXPECT_EQ(tie->FixConnectorStave(), 0);
    auto moved = MakeStaveToken();
    a->SetStave(moved);
    b->SetStave(moved);
    EXPECT_EQ(tie->FixConnectorStave(), 1);
    EXPECT_EQ(tie->GetStave(), moved);
}

}  // namespace
