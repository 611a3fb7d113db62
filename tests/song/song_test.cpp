// The song: which list an object enters, lookup by id, whole undo operations, selection over
// the lists, counts, end times and the play-range markers.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "core/iselectlist.h"
#include "core/notifier.h"
#include "core/undo.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/marker.h"
#include "notation/notationclasses.h"
#include "notation/timesig.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notationfactory.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/log_capture.h"
#include "support/song_world.h"

namespace zt::test {
namespace {

// Builds objects in a small song world and checks the song's answers after each change. Most tests
// run the same course: an object is made unlisted, enters a list through itself or the song, is
// edited, selected or undone, and is then read back through the song, the undo records or the
// recorded notifier actions. Changes to be undone follow StartNewOperation, which opens the step
// that one Undo takes back. The fixture gives each test its own world; the last two tests build a
// context by hand so that they can destroy context, song and objects in a chosen order.
class SongTest : public ::testing::Test {
protected:
    // The object gets the song, notifier and undo manager but is in no list yet, so a test can
    // choose how, or whether, it enters one.
    std::shared_ptr<TestObject> Make(int tick, int listType = 1, int objectType = 15) {
        TestObject::Fields fields;
        fields.tick = tick;
        fields.listType = listType;
        fields.objectType = objectType;
        return MakeTestObject(world.song, &world.notifier, &world.Manager(), fields);
    }
    // Enters through the object's own AddToSongList: Song::AddToList returns 0 for an object of
    // list type 1 and leaves it out of the note list.
    std::shared_ptr<TestObject> Listed(int tick, int objectType = 15) {
        auto object = Make(tick, 1, objectType);
        object->AddToSongList(0);
        return object;
    }
    // The time signature stays outside the song until AddToList, so the caller decides which
    // operation its adding falls into.
    std::shared_ptr<TimeSig> MakeTimeSig(int tick, int numerator = 3, int denominator = 4) {
        return CreateTimeSig(world.Services(), tick, numerator, denominator, false);
    }
    std::shared_ptr<Stave> AddStave(const std::string& name) {
        auto stave = MakeStave(world.Services(), {}, name, 99);
        world.song->GetStaveList()->AddStave(stave);
        return stave;
    }
    std::shared_ptr<Track> AddTrack(const std::string& name) {
        auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, name, 0, 0, "",
                               0, 0, 100, 0, TrackFlags{});
        world.song->GetTrackList()->AddTrack(track);
        return track;
    }
    // The cast holds as long as the world's store is an Undo. Records moved to the redo list by an
    // undo do not appear here; a test that needs both lists has to read both.
    std::vector<RecordView> UndoRecords() { return ViewRecords(static_cast<Undo&>(world.Store()).GetUndoList()); }

    SongWorld world;
};

TEST_F(SongTest, ANewSongHasEmptyListsAndFourRangeMarkersOutsideThem) {
    EXPECT_EQ(world.song->GetLastOperationText(), "Can't Undo");
    EXPECT_TRUE(world.song->GetNoteList()->empty());
    EXPECT_TRUE(world.song->GetGlobalList()->empty());
    EXPECT_TRUE(world.song->GetTextList()->empty());
    EXPECT_EQ(world.song->GetStaveList()->size(), 0);
    // These markers are held apart from the lists, so the lists can be empty while four markers
    // exist. The size is asserted before the loop, and each pointer before it is followed.
    const auto markers = world.song->GetPlayRangeMarkers()->GetMarkers();
    ASSERT_EQ(markers.size(), 4u);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        ASSERT_NE(markers[i], nullptr);
        EXPECT_EQ(markers[i]->GetTick(), 0);
        if (i > 0) {
            EXPECT_EQ(markers[i]->GetId(), markers[i - 1]->GetId() + 1);  // made in order
        }
    }
}

// A positive result means the song took the object into a list; 0 means it did not, as for the
// plain note, which has to be attached another way.
TEST_F(SongTest, AddToListRoutesByListType) {
    auto timeSig = MakeTimeSig(0);
    auto keySig = CreateKeySig(world.Services(), {}, 0, KeyRecord{2});
    auto text = Make(-1, 5, 11);
    auto note = Make(100);
    EXPECT_GT(world.song->AddToList(timeSig), 0);
    EXPECT_GT(world.song->AddToList(keySig), 0);
    const int textId = world.song->AddToList(text);
    EXPECT_EQ(world.song->AddToList(note), 0);

    EXPECT_TRUE(world.song->GetGlobalList()->Contains(timeSig));
    EXPECT_TRUE(world.song->GetKeySigList()->Contains(keySig));
    ASSERT_EQ(world.song->GetTextList()->size(), 1u);
    // AddToList returns the id that the text carries afterwards, so a caller can look the object
    // up by the result.
    EXPECT_EQ(text->GetId(), textId);
    EXPECT_NE(textId, 0);
    EXPECT_FALSE(world.song->GetNoteList()->Contains(note));
}

TEST_F(SongTest, DetachingATextRemovesEveryTextOfThatIdAndAKeySigIsLeftAlone) {
    auto keySig = CreateKeySig(world.Services(), {}, 0, KeyRecord{});
    world.song->AddToList(keySig);
    // The result 0 reports that nothing was detached; the key signature remains in its list.
    EXPECT_EQ(world.song->DetachFromList(keySig, 2), 0);
    EXPECT_TRUE(world.song->GetKeySigList()->Contains(keySig));

    auto text = Make(-1, 5, 11);
    world.song->AddToList(text);
    auto twin = Make(-1, 5, 11);
    // The id is copied before the twin is added, so the list holds two different objects under one
    // id. Removal has to go by id and not by pointer to take both.
    twin->SetId(text->GetId());
    world.song->AddToList(twin);
    auto other = Make(-1, 5, 11);
    world.song->AddToList(other);
    // Clears what the adding announced, so the two actions counted below come from the detach
    // alone, one for each text removed. The result is 1 even though two texts go.
    world.notifier.actions.clear();
    EXPECT_EQ(world.song->DetachFromList(text, 2), 1);
    ASSERT_EQ(world.song->GetTextList()->size(), 1u);
    EXPECT_EQ(world.song->GetTextList()->front(), other);
    EXPECT_EQ(world.notifier.actions.size(), 2u);
}

TEST_F(SongTest, ObjectsAreFoundByIdInEveryListAndAmongTheRangeMarkers) {
    auto note = Listed(100);
    auto stave = AddStave("Piano");
    auto track = AddTrack("Left");
    EXPECT_EQ(world.song->GetObjectById(note->GetId()), note);
    EXPECT_EQ(world.song->GetObjectById(stave->GetId()), stave);
    EXPECT_EQ(world.song->GetObjectById(track->GetId()), track);
    // The range markers are in none of the lists, so the lookup has to ask them as well, or an id
    // held by a marker would not resolve.
    const auto playTo = world.song->GetPlayRangeMarkers()->GetPlayToMarker();
    EXPECT_EQ(world.song->GetObjectById(playTo->GetId()), playTo);
    LogCapture log;
    // A miss gives null and also writes a log line; the capture starts just before it, and the
    // check reads the last line.
    EXPECT_EQ(world.song->GetObjectById(987654), nullptr);
    EXPECT_EQ(log.Lines().back(), "song 167 GetObjectById object not found");
}

TEST_F(SongTest, FindInListSearchesOnlyTheGlobalList) {
    auto note = Listed(100);
    world.song->AddToList(MakeTimeSig(0));
    // The predicate accepts every object, so the list number alone decides the result: 1 gives
    // null although a note is listed, while 4 finds the time signature.
    const auto any = [](const ISong::Object&) { return true; };
    EXPECT_EQ(world.song->FindInList(1, any), nullptr);
    ASSERT_NE(world.song->FindInList(4, any), nullptr);
    EXPECT_EQ(world.song->FindInList(4, any)->GetKind(), TimeSig::kKind);
}

// Undo operations

TEST_F(SongTest, AnOperationWithoutChangesCannotBeUndone) {
    world.song->StartNewOperation("Add Note");
    EXPECT_EQ(UndoRecords(),
              (std::vector<RecordView>{{UndoKind::Marker, "Can't Undo"}, {UndoKind::Marker, "Add Note"}}));
    // Nothing stands between the two markers, so there is no step to take back: both records stay
    // and the count remains 2.
    world.song->Undo();
    EXPECT_EQ(world.Store().GetUndoCount(), 2);
    EXPECT_EQ(world.notifier.notices.back(), (std::pair<std::string, std::string>{"StartNewOperation", "Add Note"}));
}

TEST_F(SongTest, CantUndoInAnyLetterCaseDropsTheHistoryAndTheGroupDepth) {
    // All three passes share one world, so each also shows that the records of the pass before are
    // gone: the list is back to two markers every time.
    for (const std::string name : {"Can't undo", "CAN'T UNDO", "can't Undo"}) {
        auto timeSig = MakeTimeSig(0);
        world.song->StartNewOperation("Add Time Signature");
        world.song->AddToList(timeSig);
        // Adding the time signature is what sets the group state here. The operation named in the
        // next step has to reset it, along with dropping the record of the adding.
        EXPECT_TRUE(world.Manager().IsInGroup());
        world.song->StartNewOperation(name);
        EXPECT_EQ(UndoRecords(),
                  (std::vector<RecordView>{{UndoKind::Marker, "Add Time Signature"}, {UndoKind::Marker, name}}))
            << name;
        EXPECT_FALSE(world.Manager().IsInGroup()) << name;
    }
}

// The song counts as changed exactly while it differs from what was last saved: undoing back to
// the save clears the mark, undoing past it sets it, and an edit made there loses the saved
// state for good (it stood in the redo list the edit clears).
TEST_F(SongTest, TheChangedMarkFollowsUndoAndRedoAroundTheSave) {
    auto timeSig = MakeTimeSig(0, 3, 4);
    world.song->AddToList(timeSig);
    // Each call opens its own operation, so each numerator is one undo step. The values run 3, 5,
    // 6, and 5 is the one saved.
    auto edit = [&](int numerator) {
        world.song->StartNewOperation("Edit Time Signature");
        timeSig->SetNumerator(numerator);
    };
    auto& manager = world.Manager();
    edit(5);
    manager.ResetGroup();  // saved with 5
    EXPECT_FALSE(manager.IsInGroup());
    edit(6);
    EXPECT_TRUE(manager.IsInGroup());
    world.song->Undo();
    EXPECT_FALSE(manager.IsInGroup()) << "back at the saved state";
    // This second undo goes from 5 to 3, past the save, so the song differs from what was saved
    // although no new edit was made.
    world.song->Undo();
    EXPECT_EQ(timeSig->GetNumerator(), 3);
    EXPECT_TRUE(manager.IsInGroup()) << "before the saved state";
    world.song->Redo();
    EXPECT_FALSE(manager.IsInGroup());
    world.song->Undo();
    // The edit starts from 3 and clears the redo step that led to 5. The history now holds 3 and
    // 7, so neither the undo nor the redo below can clear the mark.
    edit(7);  // the saved state can no longer be reached
    world.song->Undo();
    EXPECT_EQ(timeSig->GetNumerator(), 3);
    EXPECT_TRUE(manager.IsInGroup());
    world.song->Redo();
    EXPECT_TRUE(manager.IsInGroup());
    // Saving again makes the present value, 7, the new saved state.
    manager.ResetGroup();
    EXPECT_FALSE(manager.IsInGroup());
}

// A command that opened an operation and changed nothing (Clear with nothing selected) leaves
// no step of its own: the Undo after it takes back the edit before it, and the changed mark
// says where that leaves the song against the save.
TEST_F(SongTest, OperationsThatChangedNothingDoNotHideAnUndoneEditFromTheChangedMark) {
    // One and two empty operations are tried, because skipping a single pair of neighbouring
    // markers would not prove that a longer run is skipped too.
    for (const int empty : {1, 2}) {
        // A new world for each pass keeps the history and saved position of the first pass out of
        // the second.
        SongWorld fresh;
        auto timeSig = CreateTimeSig(fresh.Services(), 0, 3, 4, false);
        fresh.song->AddToList(timeSig);
        auto& manager = fresh.Manager();
        fresh.song->StartNewOperation("Edit Time Signature");
        timeSig->SetNumerator(5);
        manager.ResetGroup();  // saved with 5
        for (int i = 0; i < empty; ++i) fresh.song->StartNewOperation("Clear");
        // One Undo passes over the empty operations and takes 5 back to 3. If it stopped at an
        // empty one, the numerator would still be 5.
        fresh.song->Undo();
        EXPECT_EQ(timeSig->GetNumerator(), 3) << empty;
        EXPECT_TRUE(manager.IsInGroup()) << empty << " empty: the song differs from its file";
        fresh.song->Redo();
        EXPECT_EQ(timeSig->GetNumerator(), 5) << empty;
        EXPECT_FALSE(manager.IsInGroup()) << empty << " empty: back at the saved state";

        // An edit after the save, then nothing: the Undo goes back to the saved state.
        fresh.song->StartNewOperation("Edit Time Signature");
        // Here the edit lies after the save: 5 becomes 6, the empty operations follow, and one
        // Undo returns to 5, which is the saved value.
        timeSig->SetNumerator(6);
        for (int i = 0; i < empty; ++i) fresh.song->StartNewOperation("Clear");
        fresh.song->Undo();
        EXPECT_EQ(timeSig->GetNumerator(), 5) << empty;
        EXPECT_FALSE(manager.IsInGroup()) << empty;
    }
}

TEST_F(SongTest, TwoSettersInOneOperationTakeOneSnapshotAndUndoRestoresBoth) {
    auto timeSig = MakeTimeSig(0, 3, 4);
    world.song->AddToList(timeSig);
    world.song->StartNewOperation("Edit Time Signature");
    timeSig->SetNumerator(6);
    timeSig->SetDenominator(8);
    const auto records = UndoRecords();
    // The snapshot holds the whole object as it was before the first setter, so the second setter
    // needs none, and restoring that one record brings back both 3 and 4.
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.first == UndoKind::Changed; }),
              1);
    world.song->Undo();
    EXPECT_EQ(timeSig->GetNumerator(), 3);
    EXPECT_EQ(timeSig->GetDenominator(), 4);
    // After the undo the next edit takes a fresh snapshot.
    world.song->StartNewOperation("Edit Time Signature");
    timeSig->SetNumerator(2);
    // If the object still counted as recorded from the undone operation, no snapshot would be
    // taken and the last record would be the marker.
    EXPECT_EQ(UndoRecords().back().first, UndoKind::Changed);
}

TEST_F(SongTest, SetTickResortsTheListAndLeavesOneChangedRecord) {
    auto first = Listed(100);
    auto second = Listed(200);
    // Drops the records left by adding the two notes, so the whole list can be compared exactly
    // below.
    world.Store().ClearUndoList();
    world.song->StartNewOperation("Move Note");
    // Moving from 200 to 50 passes the note at 100, so the list has to be put in order again. That
    // shows up as one Changed record, with no removal and adding beside it.
    second->SetTick(50);
    EXPECT_EQ(world.song->GetNoteList()->begin()->second, second);
    EXPECT_EQ(UndoRecords(),
              (std::vector<RecordView>{
                  {UndoKind::Marker, "Can't Undo"}, {UndoKind::Marker, "Move Note"}, {UndoKind::Changed, ""}}));
    world.song->Undo();
    EXPECT_EQ(second->GetTick(), 200);
    // Undo has to restore the order as well as the tick: with 200 back in place, the note at 100
    // is first again.
    EXPECT_EQ(world.song->GetNoteList()->begin()->second, first);
}

TEST_F(SongTest, UndoThenRedoWritesNoSecondClosingMarker) {
    // Undo and redo move records between the two lists, so the count covers both; a count of one
    // list would change with every move.
    const auto markersNamed = [this](const std::string& name) {
        const auto& store = static_cast<Undo&>(world.Store());
        long count = 0;
        for (const auto* list : {&store.GetUndoList(), &store.GetRedoList()}) {
            const auto view = ViewRecords(*list);
            count += std::count(view.begin(), view.end(), RecordView{UndoKind::Marker, name});
        }
        return count;
    };
    auto timeSig = MakeTimeSig(0);
    world.song->StartNewOperation("Add Time Signature");
    world.song->AddToList(timeSig);
    world.song->Undo();
    EXPECT_FALSE(world.song->GetGlobalList()->Contains(timeSig));
    EXPECT_EQ(markersNamed("Add Time Signature"), 2) << "the opening and the closing marker";
    world.song->Redo();
    EXPECT_TRUE(world.song->GetGlobalList()->Contains(timeSig));
    // The first undo wrote the closing marker. If this one wrote another, the count below would be
    // 3.
    world.song->Undo();
    EXPECT_FALSE(world.song->GetGlobalList()->Contains(timeSig));
    EXPECT_EQ(markersNamed("Add Time Signature"), 2);
    // The adding is undone, so the song is back where it started and does not count as changed,
    // although it was never saved.
    EXPECT_FALSE(world.Manager().IsInGroup());
}

// Selection

TEST_F(SongTest, SelectAllTakesEveryListWithoutTogglingAndDeselectAllEmptiesIt) {
    auto note = Listed(100);
    // The note is selected beforehand on purpose: if SelectAll toggled, it would drop this note
    // and the count would be 3 instead of 4.
    world.song->GetSelectList()->Add(note, true);
    auto text = Make(-1, 5, 11);
    world.song->AddToList(text);
    auto keySig = CreateKeySig(world.Services(), {}, 0, KeyRecord{});
    world.song->AddToList(keySig);
    auto timeSig = MakeTimeSig(0);
    world.song->AddToList(timeSig);
    world.song->SelectAll();
    EXPECT_EQ(world.song->GetSelectionCount(), 4);
    EXPECT_TRUE(note->IsSelected());
    EXPECT_TRUE(text->IsSelected());
    EXPECT_TRUE(world.song->IsObjectTypeSelected(1));
    EXPECT_FALSE(world.song->IsObjectTypeSelected(0));
    world.song->DeselectAll();
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
    EXPECT_FALSE(keySig->IsSelected());
}

TEST_F(SongTest, ATrackStaysMarkedOnlyWhenAllItsObjectsAreSelected) {
    auto track = AddTrack("Melody");
    auto stave = AddStave("Top");
    // One set of fields serves both objects, which puts them on the same track and stave and lets
    // them differ in tick.
    TestObject::Fields fields;
    fields.track = track;
    fields.stave = stave;
    fields.tick = 10;
    auto chosen = MakeTestObject(world.song, &world.notifier, &world.Manager(), fields);
    chosen->AddToSongList(0);
    fields.tick = 20;
    auto left = MakeTestObject(world.song, &world.notifier, &world.Manager(), fields);
    left->AddToSongList(0);
    world.song->GetSelectList()->Add(chosen, true);

    // Marking comes first and needs just one selected object on the track or stave. The unmarking
    // below then removes those that also hold an unselected one, so the pair leaves the fully
    // selected ones marked.
    world.song->MarkTracksOfSelectedObjects();
    world.song->MarkStavesOfSelectedObjects();
    EXPECT_TRUE(track->IsMarked());
    EXPECT_TRUE(stave->IsMarked());
    world.song->UnmarkTracksOfUnselectedObjects();
    world.song->UnmarkStavesOfUnselectedObjects();
    EXPECT_FALSE(track->IsMarked());
    EXPECT_FALSE(stave->IsMarked());

    // Selects the remaining object on the stave; the one already selected stays in the selection
    // until the whole stave is deselected.
    world.song->SelectObjectsOnStave(stave);
    EXPECT_TRUE(left->IsSelected());
    world.song->DeselectObjectsOnStave(stave);
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
    // Set by hand because the unmarking above already cleared it; otherwise the check after
    // ClearSelectionMarks would prove nothing.
    track->SetMarked(true);
    world.song->ClearSelectionMarks();
    EXPECT_FALSE(track->IsMarked());
}

// Counts and times

TEST_F(SongTest, CountsFollowTheirListsAndIgnoreFiltersWhereTheyDoNotApply) {
    auto stave = AddStave("One");
    AddStave("Two");
    auto track = AddTrack("Voice");
    world.song->AddToList(MakeTimeSig(0));
    world.song->AddToList(MakeTimeSig(960));
    // The marker is attached straight to the global list, beside the two time signatures, so that
    // list holds three objects while the count for type 2 must still be 2.
    world.song->GetGlobalList()->Attach(CreateMarker(world.Services(), 10, kPlayFromMarker));
    TestObject::Fields fields;
    fields.track = track;
    for (const int type : {15, 15, 20, 20, 20, 6, 21, 74}) {
        fields.objectType = type;
        MakeTestObject(world.song, &world.notifier, &world.Manager(), fields)->AddToSongList(0);
    }
    // A stave is passed, yet both staves are counted: the filter has no meaning when the staves
    // themselves are what is counted.
    EXPECT_EQ(world.song->CountObjectsOnStave(0, stave), 2);
    EXPECT_EQ(world.song->CountObjectsOfType(2), 2);
    EXPECT_EQ(world.song->CountObjectsOfType(16), 0);  // markers are not counted
    // Type 20 counts the after-touch points that notes hold; these objects are no notes.
    EXPECT_EQ(world.song->CountObjectsOnTrack(20, track), 0);
    // Eight objects were put on the track, and four of them count as notes or events.
    EXPECT_EQ(world.song->CountNotesAndEventsOnTrack(track), 4);
    EXPECT_EQ(world.song->CountObjectsOfType(13), 1);
}

TEST_F(SongTest, TheSongEndsAtTheLaterOfTheLastObjectAndTheEndOfSongMark) {
    Listed(5000);
    auto mark = CreateEndOfSong(world.Services(), 4800);
    world.song->AddToList(mark);
    // The mark at 4800 lies before the object at 5000, so it does not shorten the song; moved to
    // 6000 below, it extends it.
    EXPECT_EQ(world.song->GetSongEndTime(), 5000);
    mark->SetTick(6000);
    EXPECT_EQ(world.song->GetSongEndTime(), 6000);
    // The mark remains in the list at 6000 but no longer counts as an end of song, so the end
    // falls back to the last object.
    mark->SetEndOfSong(false);
    EXPECT_EQ(world.song->GetSongEndTime(), 5000);
    EXPECT_EQ(world.song->GetLastEndTime(), 5000);
}

TEST_F(SongTest, TheLastTimeIncludesTheRangeMarkersAndTheFirstSelectedTimeItsMembers) {
    Listed(1000);
    EXPECT_EQ(world.song->GetLastTime(), 1000);
    // A range marker beyond the last object pushes the last time out from 1000 to 4000, although
    // it is in no list.
    world.song->GetPlayRangeMarkers()->SetPlayTo(4000);
    EXPECT_EQ(world.song->GetLastTime(), 4000);
    // With nothing selected the result is the largest int, not 0, so a caller has to test for it
    // before using it as a tick.
    EXPECT_EQ(world.song->GetFirstSelectedTime(), std::numeric_limits<int>::max());
    auto early = Listed(300);
    world.song->GetSelectList()->Add(early, true);
    EXPECT_EQ(world.song->GetFirstSelectedTime(), 300);
    EXPECT_EQ(world.song->GetFirstObjectTime(), 300);
}

TEST_F(SongTest, MovingARangeMarkerAnnouncesOnlyARealChange) {
    PlayRangeMarkers& range = *world.song->GetPlayRangeMarkers();
    world.notifier.actions.clear();
    // The marker already stands at 0, so setting it again must stay silent. The actions were
    // cleared first so that creating the song cannot blur this.
    range.SetPlayFrom(0);
    EXPECT_TRUE(world.notifier.actions.empty());
    range.SetPlayFrom(480);
    ASSERT_EQ(world.notifier.actions.size(), 1u);
    EXPECT_EQ(world.notifier.actions[0].action, ActionType::Changed);
    EXPECT_EQ(world.notifier.actions[0].object, range.GetPlayFromMarker());
    // A marker at 0 is never shown, whatever the range.
    EXPECT_EQ(range.GetSetMarkersInRange(0, 1000), std::vector<PlayRangeMarkers::Marker>{range.GetPlayFromMarker()});
    // The range ends one tick before the marker at 480, so it is left out.
    EXPECT_TRUE(range.GetSetMarkersInRange(0, 479).empty());
}

TEST_F(SongTest, WithoutInstalledNotationClassesMissingMarkersReadAsZero) {
    // With an empty factory the song cannot make its range markers. The factory is shared by later
    // tests, so the real classes go back in right after the song is made; that does not give this
    // song its markers.
    InstallNotationFactory({});
    auto bare = MakeSong(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, nullptr, 240);
    InstallNotationClasses();
    PlayRangeMarkers& range = *bare->GetPlayRangeMarkers();
    // With no marker to move, the call has no effect, and the value still reads 0.
    range.SetPlayTo(500);
    EXPECT_EQ(range.GetPlayTo(), 0);
    EXPECT_EQ(bare->GetLastTime(), 0);
    EXPECT_TRUE(range.GetSetMarkers().empty());
}

TEST_F(SongTest, TheDumpHeaderNamesTheTracksAndTheContextsDivision) {
    AddTrack("A");
    AddTrack("B");
    std::ostringstream out;
    world.song->DumpHeader(out);
    // The header carries the number of tracks, not their names. The division, 240, comes from the
    // context.
    EXPECT_EQ(out.str(), "MThd\tFormat\t1\t# of Tracks\t2\tDivision\t240\n");
}

// The song holds its notifier and undo manager: the context may go before the song, and the
// song before a note held alone, and nothing reaches a service that is gone.
TEST(SongServices, TheContextMayGoBeforeTheSongAndTheSongBeforeANoteHeldAlone) {
    auto config = ConfigFromText("");
    auto context = std::make_unique<Context>(std::make_unique<Notifier>(), config);
    // These plain pointers own nothing. They stay valid after the context goes because the song
    // shares both services, and must not be used once the song is gone.
    auto* notifier = context->GetNotifier();
    auto* manager = context->GetUndoManager();
    std::shared_ptr<Song> song = MakeSong(zt::ModelServices{context.get(), {}, notifier, manager}, config.get(), 240);
    context->SetSong(song);
    // Declared before the connection, which captures it by reference, so the counter outlives the
    // slot that writes to it.
    int notices = 0;
    const boost::signals2::scoped_connection counting =
        notifier->ConnectAction([&notices](ActionType, std::shared_ptr<const IPersistable>) { ++notices; });
    const auto selected = [&](int tick) {
        TestObject::Fields fields;
        fields.tick = tick;
        auto object = MakeTestObject(song, notifier, manager, fields);
        object->AddToSongList(0);
        object->Select();
        return object;
    };
    auto listed = selected(100);
    auto alone = selected(200);

    // The local pointer keeps the song alive here; the context gives up its own hold on it.
    context.reset();
    song->StartNewOperation("Move");
    // Read after the operation is opened, so the rise below comes from SetTick.
    const int beforeMove = notices;
    listed->SetTick(150);
    EXPECT_GT(notices, beforeMove) << "the song's edits still announce";
    song->Undo();
    EXPECT_EQ(listed->GetTick(), 100);

    // The song goes with both objects selected; then one is changed and dropped on its own.
    song.reset();
    // Leaves one object from the song, still selected in a list that no longer exists.
    listed.reset();
    const int afterSong = notices;
    // The object must manage without its song: the tick changes, nothing is announced, and the
    // count stays where it was.
    alone->SetTick(250);
    alone->MarkDeselected();
    EXPECT_EQ(alone->GetTick(), 250);
    EXPECT_EQ(notices, afterSong);
    alone.reset();
}

// Everything the song made reaches the context through a link that goes dark with it: a song
// kept past its context and notifier is edited through its notes and track, undone, and dropped.
TEST(SongServices, ASongKeptPastItsContextIsEditedAndDroppedWithoutReachingIt) {
    InstallNotationClasses();
    auto config = ConfigFromText("");
    auto context = std::make_unique<Context>(std::make_unique<Notifier>(), config);
    // A weak pointer watches the notifier without keeping it alive, so the test can tell when its
    // last owner lets go.
    std::weak_ptr<INotifier> notifierAlive = context->GetNotifier()->weak_from_this();
    auto song = MakeSong(ModelServices{context.get(), {}, context->GetNotifier(), context->GetUndoManager()},
                         config.get(), 240);
    context->SetSong(song);
    // Taken while the context exists and kept to the end of the test. It does not hold the
    // notifier alive, as the expiry after the song's reset shows.
    const auto services = song->GetServices();
    auto track = MakeTrack(services, "Piano", 0, 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    song->GetTrackList()->AddTrack(track);
    auto stave = MakeStave(services, {}, "Treble", 0);
    song->GetStaveList()->AddStave(stave);
    std::vector<std::shared_ptr<Note>> notes;
    // The first note lasts from 0 to 240, where the second begins, so the two meet and can be tied
    // later.
    for (int tick : {0, 240}) {
        notes.push_back(
            CreateNote(services, track, stave, {.tick = tick, .tone = 35}, {.duration = 240, .velocity = 100}));
        song->GetNoteList()->Attach(notes.back());
    }
    ASSERT_EQ(notes[0]->GetContext(), context.get());
    // Everything is selected so that the song is later dropped with a full selection.
    song->SelectAll();

    context.reset();
    EXPECT_EQ(notes[0]->GetContext(), nullptr);
    EXPECT_EQ(song->GetContext(), nullptr);
    EXPECT_FALSE(notifierAlive.expired()) << "the song keeps the notifier";
    int notices = 0;
    // The pointer from lock lasts for this statement alone, so the test does not become an owner
    // of the notifier and spoil the expiry check.
    const boost::signals2::scoped_connection counting =
        notifierAlive.lock()->ConnectAction([&notices](ActionType, std::shared_ptr<const IPersistable>) { ++notices; });
    // Four edits to two notes and the track share this operation, so one Undo gives back both the
    // duration of 240 and the name Piano.
    song->StartNewOperation("Edit");
    notes[0]->SetDuration(480);
    notes[1]->SetVelocity(64);
    notes[0]->TieTo(notes[1]);
    track->SetName("Violin");
    EXPECT_GT(notices, 0);
    EXPECT_EQ(notes[0]->GetDuration(), 480);
    song->Undo();
    EXPECT_EQ(notes[0]->GetDuration(), 240);
    EXPECT_EQ(track->GetName(), "Piano");

    // The song takes the notifier and the undo manager with it; what is left still edits.
    song.reset();
    EXPECT_TRUE(notifierAlive.expired());
    track->SetName("Cello");
    notes[1]->SetDuration(120);
    // The note was selected in a song that no longer exists, so deselecting it has to work without
    // a selection list to leave.
    notes[0]->Deselect();
    EXPECT_EQ(track->GetName(), "Cello");
    notes.clear();
    track.reset();
    stave.reset();
}

}  // namespace
}  // namespace zt::test
