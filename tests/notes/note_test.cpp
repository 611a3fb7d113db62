// The note: its makers, copies and undo, its dump, the beam's say over its stem, and its
// setters.
#include <gtest/gtest.h>

#include <sstream>

#include "core/appsettings.h"
#include "support/log_capture.h"
#include "support/note_world.h"

namespace zt::test {
namespace {

// Stands in for a beam: all a note asks of it is its stem direction.
class StemBeam : public TestObject {
public:
    StemBeam(const std::shared_ptr<ISong>& song, int direction)
        : TestObject(song, nullptr, nullptr, Fields{.tick = -1, .listType = 2}), m_direction(direction) {}
    // HasTail takes its answer from here when a note has a beam, while the note's own GetTailFlag
    // keeps reporting its own direction.
    int GetTailFlag() const override { return m_direction; }

private:
    int m_direction;
};

class NoteTest : public ::testing::Test {
protected:
    NoteWorld world;
};

TEST_F(NoteTest, APaletteNoteHasNoPlaceAndPlaysWithItsTracksSettings) {
    // Set before the note is made, because the maker takes the velocity from the settings and has
    // no argument for it.
    world.context.GetAppSettings()->defaultNoteVelocity = 77;
    auto note = CreatePaletteNote(world.Services(), 120, Note::kStemDown, Note::kDrumHead, Note::kTenuto, 3);
    EXPECT_EQ(note->GetTick(), 0);
    EXPECT_EQ(note->GetTone(), 0);
    // A channel of 255 means that the note has none of its own; Dump then prints the track's.
    EXPECT_EQ(note->GetChannel(), 255);
    EXPECT_EQ(note->GetPatch(), 0xFFFF);
    EXPECT_TRUE(note->GetShowAccidental());
    EXPECT_EQ(note->GetVelocity(), 77);
    EXPECT_EQ(note->GetTrack(), nullptr);
    EXPECT_EQ(note->GetStave(), nullptr);
    EXPECT_EQ(note->GetDuration(), 120);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(note->GetHeadKind(), Note::kDrumHead);
    EXPECT_EQ(note->GetArticulation(), Note::kTenuto);
    EXPECT_EQ(note->GetSharpOrFlat(), 3);
    EXPECT_EQ(note->GetStatus(), 0x90);
    EXPECT_EQ(note->GetObjectType(), 15);
    EXPECT_EQ(note->GetId(), 0);
    EXPECT_FALSE(note->IsInSongList());
}

TEST_F(NoteTest, ClassAnswers) {
    auto note = world.Make({.tick = 960, .duration = 480});
    EXPECT_EQ(note->GetKind(), 299);
    EXPECT_EQ(note->GetClassName(), "Note");
    EXPECT_EQ(note->GetDisplayObjectType(), 10);
    EXPECT_EQ(note->GetListType(), 1);
    EXPECT_EQ(note->GetEndTick(), 1440);
    EXPECT_EQ(note->GetDuration(), 480);
    // The tick passed in comes back, not the note's own 960.
    EXPECT_EQ(note->GetClefTick(700), 700);
    EXPECT_TRUE(note->IsNote() && note->IsPitched() && note->IsMidiNoteOrEvent());
    EXPECT_TRUE(note->UsesPitchPosition() && note->IsNoteLike());
}

// Every value has a value of its own, so that one put in another's place shows.
TEST_F(NoteTest, ANewNoteKeepsEveryValueGiven) {
    auto note = CreateNote(world.Services(), world.track, world.stave,
                           {.tick = 480,
                            .tone = 36,
                            .flags = {.m_sharpOrFlat = 2, .m_printable = false},
                            .channel = 4,
                            .graceNote = 1,
                            .tripletNote = 3,
                            .playStartOffset = -5,
                            .durationOffset = 6,
                            .horizontalOffset = 30},
                           {.duration = 240,
                            .velocity = 90,
                            .patch = 12,
                            .stemDirection = Note::kStemDown,
                            .headFlipped = true,
                            .headKind = Note::kDrumHead,
                            .articulation = Note::kStaccato,
                            .showAccidental = false,
                            .afterTouches = {AfterTouch(10, 20)},
                            .accidentalOffset = -40});
    EXPECT_EQ(note->GetTick(), 480);
    EXPECT_EQ(note->GetTone(), 36);
    EXPECT_EQ(note->GetSharpOrFlat(), 2);
    EXPECT_FALSE(note->IsPrintable());
    EXPECT_EQ(note->GetChannel(), 4);
    EXPECT_EQ(note->IsGraceNote(), 1);
    EXPECT_EQ(note->GetTripletNote(), 3);
    EXPECT_EQ(note->GetPlayStartOffset(), -5);
    EXPECT_EQ(note->GetDurationOffset(), 6);
    EXPECT_EQ(note->GetXOffset(), 30);
    EXPECT_EQ(note->GetDuration(), 240);
    EXPECT_EQ(note->GetVelocity(), 90);
    EXPECT_EQ(note->GetPatch(), 12);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemDown);
    EXPECT_TRUE(note->IsHeadFlipped());
    EXPECT_EQ(note->GetHeadKind(), Note::kDrumHead);
    EXPECT_EQ(note->GetArticulation(), Note::kStaccato);
    EXPECT_FALSE(note->GetShowAccidental());
    // Fatal, since the next line indexes the first point and would read past an empty list.
    ASSERT_EQ(note->GetAfterTouchCount(), 1);
    EXPECT_EQ(note->GetAfterTouches()[0].GetValue(), 20);
    EXPECT_EQ(note->GetAccidentalOffset(), -40);
    EXPECT_EQ(note->GetTrack(), world.track);
    EXPECT_EQ(note->GetStave(), world.stave);
    EXPECT_FALSE(note->IsSelected()) << "selecting is the selection's";
    EXPECT_FALSE(note->IsTailHidden());
}

TEST_F(NoteTest, AnUndoCopyIsTheSameNoteWithItsOwnAfterTouchList) {
    auto note = world.Listed();
    // Two points here against one in the later replacement, so the count alone tells whose list
    // the copy holds.
    note->SetAfterTouches({AfterTouch(0, 10), AfterTouch(60, 20)});
    auto copy = std::dynamic_pointer_cast<Note>(note->CreateUndoCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetId(), note->GetId());
    EXPECT_TRUE(copy->IsSameObject(*note));
    // Replaces the note's list after the copy was taken. If the two shared a list, the copy would
    // now hold one point instead of two.
    note->SetAfterTouches({AfterTouch(5, 1)});
    ASSERT_EQ(copy->GetAfterTouchCount(), 2);
    EXPECT_EQ(copy->GetAfterTouches()[1].GetValue(), 20);
}

TEST_F(NoteTest, UndoRestoresEveryField) {
    auto note = world.Listed({.tick = 480, .tone = 35, .velocity = 100});
    // Separates making the note from editing it, so that the undo takes back the edits and leaves
    // the note in the list.
    world.NextOperation();
    note->SetVelocity(30);
    note->SetPatch(7);
    note->SetStemDirection(Note::kStemDown);
    note->SetHeadFlipped(true);
    note->SetHeadKind(Note::kDrumHead);
    note->SetArticulation(Note::kMarcato);
    note->SetShowAccidental(false);
    note->SetAccidentalOffset(-20);
    note->SetDuration(60);
    note->SetAfterTouches({AfterTouch(1, 2)});
    // The tick is also the note's place in the song list, so undo has to move the note back there
    // as well as restore the field.
    note->SetTick(960);
    EXPECT_EQ(world.Store().GetUndoCount(), 3) << "one snapshot however many setters run";
    world.song->Undo();
    EXPECT_EQ(note->GetVelocity(), 100);
    EXPECT_EQ(note->GetPatch(), Note::kTrackPatch);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemUp);
    EXPECT_FALSE(note->IsHeadFlipped());
    EXPECT_EQ(note->GetHeadKind(), Note::kNormalHead);
    EXPECT_EQ(note->GetArticulation(), Note::kNone);
    EXPECT_TRUE(note->GetShowAccidental());
    EXPECT_EQ(note->GetAccidentalOffset(), 0);
    EXPECT_EQ(note->GetDuration(), 240);
    EXPECT_EQ(note->GetAfterTouchCount(), 0);
    EXPECT_EQ(note->GetTick(), 480);
    EXPECT_TRUE(note->IsInSongList()) << "re-keyed under its restored tick";
}

TEST_F(NoteTest, RestoringAnotherTrackRefilesTheNoteAndTheSameTrackDoesNot) {
    auto note = world.Listed();
    // Taken while the note is still on the world's first track, so this one snapshot serves both
    // the restore that keeps the track and the one that changes it.
    auto snapshot = std::dynamic_pointer_cast<Note>(note->CreateUndoCopy());
    auto other = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Bass", 1, 0,
                           "Bass", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(other);
    // Drops what the setup recorded, so that the checks below see only what the restore does.
    world.Forget();

    note->RestoreUndoData(*snapshot);
    // With the track unchanged the note stays filed where it is, so no removal may be reported.
    for (const auto& record : world.notifier.actions) EXPECT_NE(record.action, ActionType::Removed);

    note->SetTrack(other);
    // The change of track may report a removal of its own. Forgetting it here makes sure that the
    // one found below comes from the restore.
    world.Forget();
    note->RestoreUndoData(*snapshot);
    EXPECT_EQ(note->GetTrack(), world.track);
    EXPECT_TRUE(note->IsInSongList());
    bool removed = false;
    // Gathers over all records, because the removal may stand anywhere among the actions reported.
    for (const auto& record : world.notifier.actions) removed |= record.action == ActionType::Removed;
    EXPECT_TRUE(removed);
    EXPECT_TRUE(world.Store().IsUndoEmpty()) << "the restore writes no records of its own";
}

TEST_F(NoteTest, DumpLine) {
    auto note = world.Listed({.tick = 480, .tone = 35, .velocity = 100, .channel = 3});
    std::ostringstream out;
    // The stream is left in hexadecimal on purpose. Dump must set decimal itself, or the tick 480
    // would print as 1e0 and the velocity 100 as 64.
    out << std::hex;
    note->Dump(out);
    // The tick is padded to six places, and the tone 35 is printed as pitch 60, not as the stored
    // number.
    EXPECT_EQ(out.str(), "   480\tnoteon\t\tchan\t3\tpitch\t60\tvel\t100\n");

    // The channel 255 is replaced in the line by the track's own, which is 3.
    auto onTrack = world.Listed({.tick = 0, .channel = 255});
    std::ostringstream trackChannel;
    onTrack->Dump(trackChannel);
    EXPECT_EQ(trackChannel.str(), "     0\tnoteon\t\tchan\t3\tpitch\t60\tvel\t100\n") << "the track's channel";
}

TEST(NoteDumpWithoutSong, StopsAfterTheChannelAndLogs) {
    // The world is held by pointer rather than as a fixture, as this test takes its song away
    // while the note lives on.
    auto world = std::make_unique<NoteWorld>();
    auto note = world->Make({.tick = 12, .channel = 2});
    // The context lets go of the song before the world does, so the note can no longer reach it
    // from either side.
    world->context.SetSong(nullptr);
    world->song.reset();
    LogCapture log;
    std::ostringstream out;
    note->Dump(out);
    // The line breaks off without pitch, velocity or newline, so the parts after the channel are
    // those that need the song.
    EXPECT_EQ(out.str(), "    12\tnoteon\t\tchan\t2");
    EXPECT_NE(log.Text().find("note 2309 attempting to lock song"), std::string::npos);
}

TEST_F(NoteTest, ABeamedNoteFollowsTheBeamsStem) {
    for (int beamDirection : {0, 1}) {
        MusicObjectImpl::Links links{};
        // The beam is handed over in the links at making, so the note follows it without BeamTo
        // having run.
        links[MusicObjectImpl::BeamLink] = std::make_shared<StemBeam>(world.song, beamDirection);
        auto note = CreateNote(world.Services(), world.track, world.stave, {.tone = 35},
                               {.duration = 120, .velocity = 100, .stemDirection = 1 - beamDirection}, links);
        EXPECT_EQ(note->HasTail(), beamDirection == 1);
        EXPECT_EQ(note->GetTailFlag(), 1 - beamDirection) << "its own direction stays";
    }
    // With no beam linked, the note's own stem direction decides.
    EXPECT_TRUE(world.Make({.stemDirection = Note::kStemUp})->HasTail());
    EXPECT_FALSE(world.Make({.stemDirection = Note::kStemDown})->HasTail());
}

TEST_F(NoteTest, SettersFollowTheSetterPattern) {
    auto note = world.Listed({.velocity = 100});
    note->SetVelocity(100);
    EXPECT_TRUE(world.notifier.actions.empty()) << "an equal value changes nothing";
    note->SetVelocity(90);
    ASSERT_EQ(world.notifier.actions.size(), 1u);
    EXPECT_EQ(world.notifier.actions[0].action, ActionType::Changed);

    world.track->SetEditable(false);
    // Clears the record after the track is locked, so that anything found at the end comes from
    // the setters.
    world.Forget();
    // On a track that cannot be edited the setters return without an error. The value stays at 90
    // and nothing is reported, so a caller must read it back to learn that it was refused.
    note->SetVelocity(10);
    note->SetStemDirection(Note::kStemDown);
    note->SetAfterTouches({AfterTouch(1, 1)});
    EXPECT_EQ(note->GetVelocity(), 90);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemUp);
    EXPECT_EQ(note->GetAfterTouchCount(), 0);
    EXPECT_TRUE(world.notifier.actions.empty());
}

TEST_F(NoteTest, AnEditedAfterTouchListIsAChangeEvenWithFreshPoints) {
    auto note = world.Listed();
    note->SetAfterTouches({AfterTouch(0, 40)});
    world.Forget();
    // A new point with the same numbers counts as equal, so setting the list again reports
    // nothing.
    note->SetAfterTouches({AfterTouch(0, 40)});
    EXPECT_TRUE(world.notifier.actions.empty());
    // Both points still have the id they were made with, and IsSameObject compares ids alone. The
    // setter therefore has to compare the values, or the step from 40 to 41 would be lost.
    note->SetAfterTouches({AfterTouch(0, 41)});
    ASSERT_EQ(note->GetAfterTouchCount(), 1);
    EXPECT_EQ(note->GetAfterTouches()[0].GetValue(), 41);
}

TEST(AfterTouchRecord, IsKnownByItsIdAlone) {
    AfterTouch a(10, 20), b(30, 40);
    // Fresh points share the same starting id, so these two count as the same object although
    // their numbers differ.
    EXPECT_TRUE(a.IsSameObject(b));
    b.SetId(5);
    EXPECT_FALSE(a.IsSameObject(b));
    a.SetId(5);
    EXPECT_TRUE(a.IsSameObject(b));
    EXPECT_EQ(a.GetKind(), 257);
    EXPECT_EQ(a.GetObjectType(), 20);
    EXPECT_EQ(a.GetClassName(), "aftertouch");
    EXPECT_EQ(a.GetListType(), 0);
    // The sort key follows the id set above, not the 10 or 20 the point was made with.
    EXPECT_EQ(a.GetSortKey(), 5u);
}

}  // namespace
}  // namespace zt::test
