// Dragging the selection: the outlines drawn where the selected objects would land, and the
// drop that moves them as one undo operation, asking first when joined notes would leave
// their stave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/displaylist.h"
#include "notes/note.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/message_boxes.h"
#include "support/page_world.h"
#include "support/song_state.h"
#include "support/written_notes.h"

namespace zt::test {
namespace displaylistmove_test {

using Kind = DisplayObjectType;

// A notation object that keeps each drop it is handed instead of moving.
class DropSpy : public TestObject {
public:
    using TestObject::TestObject;
    struct Drop {
        owl::TPoint from;
        owl::TPoint to;
        int tick;
        int pitch;
        int kind;
        bool reservedFlag;  // the context's, as the drop came
    };
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>&, int tick, int pitch,
                int kind) override {
        drops.push_back({from, to, tick, pitch, kind, GetContext()->GetReservedFlag()});
    }
    std::vector<Drop> drops;
};

// The test page puts display pitch p at y = 1000 - 50p and tick t at x = t.
int YOf(int pitch) {
    return 1000 - 50 * pitch;
}

class SelectionMoveTest : public ::testing::Test {
protected:
    SelectionMoveTest() {
        // As the program has them: a tie or beam entry draws no outline of its own.
        track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano", 3, 0,
                          "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        treble = world.AddStave("Treble");
        bass = world.AddStave("Bass");
    }

    // A crotchet listed on the stave, with its head entry on the page where the test page puts it.
    std::shared_ptr<Note> NoteAt(int tick, int tone, const std::shared_ptr<Stave>& on) {
        auto note =
            CreateNote(world.Services(), track, on, {.tick = tick, .tone = tone}, {.duration = 240, .velocity = 100});
        world.song->GetNoteList()->Attach(note);
        Show(note, {tick, YOf(tone)}, Kind::Note);
        return note;
    }
    std::shared_ptr<DropSpy> Spy(int tick, int tone, int objectType = 15) {
        TestObject::Fields fields;
        fields.context = &world.context;
        fields.tick = tick;
        fields.tone = tone;
        fields.objectType = objectType;
        fields.track = track;
        auto spy = std::make_shared<DropSpy>(world.song, &world.notifier, &world.Manager(), fields);
        spy->AddToSongList(0);
        return spy;
    }
    DisplayList::Entry Show(const std::shared_ptr<MusicObjectImpl>& object, owl::TPoint at, int kind) {
        auto entry = CreateDisplayObject(at, {at.x - 20, at.y - 20, at.x + 20, at.y + 20}, object, kind, nullptr, -1);
        list.AddObjects({entry});
        return entry;
    }
    DisplayList::Entry EntryOf(const std::shared_ptr<MusicObjectImpl>& object) const {
        for (const auto& entry : list.GetObjects()) {
            if (entry->GetMusicObject() == object) return entry;
        }
        return nullptr;
    }
    // Grabs the object's entry and lets go at the tick and pitch on the stave.
    void Move(const std::shared_ptr<MusicObjectImpl>& grabbed, int tick, int pitch, const std::shared_ptr<Stave>& on) {
        const auto entry = EntryOf(grabbed);
        list.MoveSelectedObjects(entry->GetPosition(), {tick, YOf(pitch)}, on, tick, static_cast<std::int16_t>(pitch),
                                 entry);
    }
    std::string State() const { return DumpSongState(*world.song); }
    void Before() {
        world.song->StartNewOperation("Before");
        before = State();
    }

    PageWorld world;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> treble;
    std::shared_ptr<Stave> bass;
    DisplayList list{&world.context, nullptr};
    std::string before;
};

TEST_F(SelectionMoveTest, OneNoteMovesToTheDropAndUndoesAsEditNote) {
    auto note = NoteAt(240, 35, treble);
    note->Select();
    Before();

    Move(note, 720, 38, bass);

    EXPECT_EQ(world.song->GetLastOperationText(), "Edit Note");
    EXPECT_EQ(note->GetTick(), 720);
    EXPECT_EQ(note->GetTone(), 38);
    EXPECT_EQ(note->GetStave(), bass);
    world.song->Undo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(note->GetStave(), treble);
}

// Dropped so that it lasts past the bar line (4/4, 960 a bar), a note is written tied over it
// in the move's one undo step; dropped at another pitch only, one that already crosses stays.
TEST_F(SelectionMoveTest, ANoteDroppedAcrossTheBarLineIsTiedOverIt) {
    auto note = NoteAt(240, 35, treble);
    auto crossing = NoteAt(1800, 35, treble);  // lasts to 2040, past the bar line at 1920
    note->Select();
    Before();

    Move(note, 840, 35, treble);
    const std::vector<Written> written{{840, 120, true}, {960, 120, false}, {1800, 240, false}};
    EXPECT_EQ(WrittenNotes(*world.song), written);
    world.song->Undo();
    EXPECT_EQ(State(), before);

    note->Deselect();
    crossing->Select();
    Move(crossing, 1800, 37, treble);
    EXPECT_EQ(crossing->GetTone(), 37);
    EXPECT_EQ(crossing->GetDuration(), 240) << "only a move in time writes it anew";
    EXPECT_FALSE(crossing->GetTieRight());
}

TEST_F(SelectionMoveTest, SeveralObjectsMoveByTheGrabbedOnesOffsetAsOneOperation) {
    auto first = NoteAt(240, 35, treble);
    auto second = NoteAt(480, 31, treble);
    auto unselected = NoteAt(960, 35, treble);
    first->Select();
    second->Select();
    Before();

    Move(first, 600, 36, treble);

    EXPECT_EQ(world.song->GetLastOperationText(), "Move Selected Objects");
    EXPECT_EQ(first->GetTick(), 600);
    EXPECT_EQ(first->GetTone(), 36);
    EXPECT_EQ(second->GetTick(), 840);
    EXPECT_EQ(second->GetTone(), 32);
    EXPECT_EQ(unselected->GetTick(), 960);
    world.song->Undo();
    EXPECT_EQ(State(), before) << "one undo gives both back";
}

// Notes tied to a note left out of the selection only leave their stave when the user agrees.
TEST_F(SelectionMoveTest, JoinedNotesAskBeforeLeavingTheirStave) {
    struct Case {
        const char* what;
        bool toOtherStave;
        int answer;
        bool asked;
        bool moved;
    };
    const Case cases[] = {
        {"same stave never asks", false, IDNO, false, true},
        {"another stave, declined", true, IDNO, true, false},
        {"another stave, agreed", true, IDYES, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.Flush();
        world.song->GetSelectList()->Clear();
        auto note = NoteAt(0, 35, treble);
        auto tied = NoteAt(240, 35, treble);
        ASSERT_EQ(note->TieTo(tied), 0);
        note->Select();
        Before();
        const int undoCount = world.Store().GetUndoCount();
        MessageBoxRecorder boxes(c.answer);

        Move(note, 120, 35, c.toOtherStave ? bass : treble);

        ASSERT_EQ(boxes.Count(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.Shown()[0].text,
                      "Some notes have attachments. Do you wish to remove the notes from the attachments so that they "
                      "can be changed to different tracks and staves ?");
            EXPECT_EQ(boxes.Shown()[0].caption, "Zentavo");
            EXPECT_EQ(boxes.Shown()[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        }
        EXPECT_EQ(note->GetTick() == 120, c.moved);
        if (!c.moved) {
            EXPECT_EQ(State(), before);
            EXPECT_EQ(world.song->GetLastOperationText(), "Before") << "no operation opened";
            EXPECT_EQ(world.Store().GetUndoCount(), undoCount);
        }
    }
}

TEST_F(SelectionMoveTest, TheFirstSelectedNoteOnTheTargetStaveMeansNoQuestion) {
    auto onTarget = NoteAt(0, 35, treble);
    auto elsewhere = NoteAt(480, 35, bass);
    auto tied = NoteAt(720, 35, bass);
    ASSERT_EQ(elsewhere->TieTo(tied), 0);
    onTarget->Select();
    elsewhere->Select();
    MessageBoxRecorder boxes(IDNO);

    Move(onTarget, 240, 35, treble);

    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(onTarget->GetTick(), 240);
    EXPECT_EQ(elsewhere->GetTick(), 720);
}

// What each selected object is handed: the grabbed object's offsets, with no time or pitch
// offset when it has no time or pitch, nothing below 0, and nothing for connectors or
// objects off the page.
TEST_F(SelectionMoveTest, DropsCarryTheGrabbedObjectsOffsets) {
    struct Case {
        const char* what;
        int grabbedTick, grabbedTone;
        int otherTick, otherTone;
        int dropTick, dropPitch;
        int expectedTick, expectedPitch;
    };
    const Case cases[] = {
        {"time and pitch", 100, 20, 300, 10, 150, 23, 350, 13},
        {"no pitch: pitch offset 0", 100, -1, 300, 10, 150, 23, 350, 10},
        {"no time: time offset 0", -1, 20, 300, 10, 150, 23, 300, 13},
        {"below zero becomes 0", 400, 20, 300, 2, 0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        list.Flush();
        world.song->GetSelectList()->Clear();
        auto grabbed = Spy(c.grabbedTick, c.grabbedTone);
        auto other = Spy(c.otherTick, c.otherTone);
        grabbed->Select();
        other->Select();
        const auto grabbedEntry = Show(grabbed, {500, 500}, Kind::Ornament);
        Show(other, {800, 600}, Kind::Ornament);

        list.MoveSelectedObjects({500, 500}, {530, 460}, treble, c.dropTick, static_cast<std::int16_t>(c.dropPitch),
                                 grabbedEntry);

        ASSERT_EQ(other->drops.size(), 1u);
        EXPECT_EQ(other->drops[0].tick, c.expectedTick);
        EXPECT_EQ(other->drops[0].pitch, c.expectedPitch);
        EXPECT_EQ(other->drops[0].from, owl::TPoint(800, 600));
        EXPECT_EQ(other->drops[0].to, owl::TPoint(830, 560)) << "moved by the pointer's way";
        EXPECT_EQ(other->drops[0].kind, Kind::Ornament);
        EXPECT_TRUE(other->drops[0].reservedFlag) << "beams are kept whole while the selection moves";
        EXPECT_FALSE(world.context.GetReservedFlag());
    }
}

TEST_F(SelectionMoveTest, ConnectorsPartsAndObjectsOffThePageAreNotDropped) {
    auto grabbed = Spy(100, 20);
    auto tie = Spy(100, 20, 7);
    auto beam = Spy(100, 20, 9);
    auto offPage = Spy(5000, 20);
    auto unselected = Spy(100, 20);
    for (const auto& spy : {grabbed, tie, beam, offPage}) spy->Select();
    const auto entry = Show(grabbed, {100, 100}, Kind::Ornament);
    Show(grabbed, {110, 100}, Kind::TieLeft);
    Show(tie, {100, 100}, Kind::Tie);
    Show(beam, {100, 100}, Kind::Beam);
    Show(unselected, {100, 100}, Kind::Ornament);

    list.MoveSelectedObjects({100, 100}, {200, 100}, treble, 200, 20, entry);

    EXPECT_EQ(grabbed->drops.size(), 1u) << "only its whole-object entry";
    EXPECT_TRUE(tie->drops.empty());
    EXPECT_TRUE(beam->drops.empty());
    EXPECT_TRUE(offPage->drops.empty());
    EXPECT_TRUE(unselected->drops.empty());

    list.MoveSelectedObjects({100, 100}, {200, 100}, treble, 200, 20, nullptr);
    EXPECT_EQ(grabbed->drops.size(), 1u) << "nothing grabbed, nothing moves";
}

// The drag draws an inverting box for each carried object, keeping the offsets even for an
// object with no pitch; a connector's entry draws none. The same call again takes them away.
TEST_F(SelectionMoveTest, DragOutlinesEachCarriedObjectWhereItWouldLand) {
    auto grabbed = Spy(100, -1);
    auto other = Spy(300, 10);
    auto tie = Spy(300, 10, 7);
    for (const auto& spy : {grabbed, other, tie}) spy->Select();
    const auto entry = Show(grabbed, {100, 500}, Kind::Ornament);
    Show(other, {300, 600}, Kind::Ornament);
    Show(tie, {300, 600}, Kind::Tie);
    Canvas canvas(100, 100);

    list.DragSelectedObjects(canvas.Dc(), {100, 500}, {150, 450}, treble, 150, 23, entry);

    // A head wide (130) and a space high (100) about the new tick's x and the moved point.
    const std::vector<std::string> boxes = {"XorRect(85,400)(215,500)", "XorRect(285,500)(415,600)"};
    EXPECT_EQ(world.page.calls, boxes);

    world.page.calls.clear();
    list.DragSelectedObjects(canvas.Dc(), {100, 500}, {150, 450}, treble, 150, 23, nullptr);
    EXPECT_TRUE(world.page.calls.empty()) << "nothing grabbed, nothing drawn";
    EXPECT_TRUE(other->drops.empty()) << "a drag changes nothing";
}

}  // namespace displaylistmove_test
}  // namespace zt::test
