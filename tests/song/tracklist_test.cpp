// The track list: adding and removing with undo records and notices, lookup by name,
// unique names, and the current track with its warnings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/idisplayupdater.h"
#include "song/objectids.h"
#include "support/track_world.h"
#include "support/user_dialogs.h"

using namespace zt::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs a song's track list through its edits and checks each effect where it shows: in the list
// itself, in the undo records, in the notifier's events and, through this updater, in the number
// of page rebuilds. Tracks set up with Listed leave no record or event, so what a test counts
// comes from the calls it makes itself. The second fixture switches the warnings on and records
// the dialogs, because GetCurrentTrack may have to create or choose a track and then tells the
// user.
class CountingUpdater : public zt::IDisplayUpdater {
public:
    void RebuildPage() override { ++rebuilds; }
    void ClearObjectFromDisplay(const MusicObjectImpl&) override {}
    int rebuilds = 0;
};

class TrackListTest : public ::testing::Test {
protected:
    // Must stay first, since the references below are bound to its parts.
    TrackWorld world;
    TrackList& list = world.Tracks();
    RecordingNotifier& notifier = world.model.notifier;
    zt::UndoManager& manager = world.model.manager;

    std::vector<RecordView> Records() { return ViewRecords(world.Store().GetUndoList()); }
};

TEST_F(TrackListTest, AddingGivesAFreshIdOnceAndAppendsInOrder) {
    auto piano = world.Make("Piano"), bass = world.Make("Bass");
    bass->SetId(4242);
    const int before = zt::CurrentObjectId();
    EXPECT_EQ(list.AddTrack(piano), piano);
    // The track had no id, so it takes the next number from the counter. The second track brings
    // 4242 along, and the counter does not move for it.
    EXPECT_EQ(piano->GetId(), before + 1);
    list.AddTrack(bass);
    EXPECT_EQ(bass->GetId(), 4242) << "an id already given stays";
    EXPECT_EQ(zt::CurrentObjectId(), before + 1);
    EXPECT_THAT(list.GetTrackNames(), ElementsAre("Piano", "Bass"));
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged, zt::TrackListChanged));
}

// A worker's changes reach the windows once, from the thread that ends the hold.
TEST_F(TrackListTest, ChangesWhileHeldAreAnnouncedOnceWhenTheLastHoldEnds) {
    {
        const TrackList::ChangeHold outer(list);
        {
            // When this inner hold ends the outer one is still active, so nothing is announced
            // yet. Two added tracks then give a single event.
            const TrackList::ChangeHold inner(list);
            list.AddTrack(world.Make("Piano"));
            list.AddTrack(world.Make("Piano 0"));
        }
        EXPECT_THAT(notifier.events, IsEmpty());
    }
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged));
    { const TrackList::ChangeHold quiet(list); }
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged)) << "a hold without a change announces none";
}

TEST_F(TrackListTest, AnAddedRecordOnlyWhileRecordingAndNotForATrackChangedInThisOperation) {
    auto recorded = world.Make("A");
    list.AddTrack(recorded);
    EXPECT_THAT(Records(), ElementsAre(RecordView{UndoKind::Added, ""}));
    EXPECT_EQ(world.Store().GetUndoList().back().GetObject(), recorded);
    world.Forget();

    manager.Enable(false);
    // The track is still added; only the record is left out.
    list.AddTrack(world.Make("B"));
    manager.Enable(true);
    EXPECT_THAT(Records(), IsEmpty());

    // A track that took its snapshot in this operation is restored by that record.
    auto edited = world.Listed("C");
    manager.NextOperationNumber();
    // Marks the track with the current operation number. The number does not move on before
    // AddTrack below, so AddTrack finds the track already saved in this operation and writes no
    // Added record.
    edited->SetPatch(1);
    list.RemoveTrack(edited);
    // Clears the records of the edit and the removal, so the check below sees only what AddTrack
    // does.
    world.Forget();
    list.AddTrack(edited);
    EXPECT_THAT(Records(), IsEmpty());
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged));
}

TEST_F(TrackListTest, RemovingTakesOutEveryEntryRecordsItAndRebuildsThePage) {
    CountingUpdater page;
    list.SetDisplayUpdater(&page);
    auto piano = world.Listed("Piano");
    auto bass = world.Listed("Bass");
    list.AddTrack(piano);  // the list does not refuse a second entry
    world.Forget();

    // Both entries of the track go, but there is one record, one rebuild and one event, not one
    // for each entry.
    list.RemoveTrack(piano);
    EXPECT_THAT(list.GetTrackNames(), ElementsAre("Bass"));
    EXPECT_THAT(Records(), ElementsAre(RecordView{UndoKind::Removed, ""}));
    EXPECT_EQ(world.Store().GetUndoList().back().GetObject(), piano);
    EXPECT_EQ(page.rebuilds, 1);
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged));
    EXPECT_NE(piano->GetId(), 0) << "the removed track keeps its id for undo";
}

TEST_F(TrackListTest, RemovingATrackTheListDoesNotHoldRecordsNothingButStillAnnounces) {
    CountingUpdater page;
    list.SetDisplayUpdater(&page);
    world.Listed("Piano");
    // Nothing is removed, so nothing is recorded, yet the page is rebuilt and the event is sent as
    // for a real removal.
    list.RemoveTrack(world.Make("Stranger"));
    EXPECT_THAT(Records(), IsEmpty());
    EXPECT_EQ(page.rebuilds, 1);
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged));
    EXPECT_EQ(list.size(), 1);

    auto bass = world.Listed("Bass");
    manager.Enable(false);
    list.RemoveTrack(bass);
    manager.Enable(true);
    EXPECT_THAT(Records(), IsEmpty());
    EXPECT_THAT(list.GetTrackNames(), ElementsAre("Piano"));
}

TEST_F(TrackListTest, UndoAndRedoTakeTracksOutAndBackWithTheirIds) {
    world.model.song->StartNewOperation("Add Track");
    auto piano = list.AddTrack(world.Make("Piano"));
    const int id = piano->GetId();
    world.model.song->Undo();
    EXPECT_TRUE(list.empty());
    world.model.song->Redo();
    // Compares pointers: redo puts back the same track object and not a copy, so references held
    // elsewhere stay valid.
    EXPECT_THAT(list.GetTracks(), ElementsAre(piano));
    EXPECT_EQ(piano->GetId(), id);

    world.model.song->StartNewOperation("Delete Track");
    list.RemoveTrack(piano);
    world.model.song->Undo();
    EXPECT_THAT(list.GetTracks(), ElementsAre(piano));
    EXPECT_EQ(piano->GetId(), id);
    EXPECT_TRUE(piano->IsInSongList());
    world.model.song->Redo();
    EXPECT_TRUE(list.empty());
}

TEST_F(TrackListTest, ContainsOnlyTheVeryTrack) {
    auto piano = world.Listed("Piano");
    auto namesake = world.Make("Piano");
    // With equal name and id the two tracks differ only as objects, so Contains must compare
    // identity. The undo copy below fails for the same reason.
    namesake->SetId(piano->GetId());
    EXPECT_TRUE(list.Contains(piano));
    EXPECT_FALSE(list.Contains(namesake));
    EXPECT_FALSE(list.Contains(std::dynamic_pointer_cast<zt::IPersistable>(piano->CreateUndoCopy())));
    EXPECT_FALSE(list.Contains(world.model.Make({})));
    EXPECT_FALSE(list.Contains(nullptr));
}

TEST_F(TrackListTest, NamesAreFoundWithoutRegardToCaseFirstInListOrder) {
    auto strings = world.Listed("Strings");
    auto second = world.Listed("STRINGS");
    auto unnamed = world.Listed("");
    EXPECT_EQ(list.FindTrackByName("strings"), strings);
    // The exact spelling of the second track still finds the first one, because case is ignored
    // and list order decides.
    EXPECT_EQ(list.FindTrackByName("STRINGS"), strings);
    EXPECT_EQ(list.FindTrackByName(""), unnamed);
    // Whole names are compared: neither a shorter beginning nor a trailing space matches.
    EXPECT_EQ(list.FindTrackByName("String"), nullptr);
    EXPECT_EQ(list.FindTrackByName("Strings "), nullptr);
    EXPECT_TRUE(list.HasTrackNamed("sTrInGs"));
    EXPECT_FALSE(list.HasTrackNamed("Brass"));
}

TEST_F(TrackListTest, AnEmptyNameMatchesNothingInAListOfNamedTracks) {
    world.Listed("Strings");
    // An empty name is compared like any other and is no wildcard; it finds only a track whose
    // name is empty.
    EXPECT_EQ(list.FindTrackByName(""), nullptr);
}

TEST_F(TrackListTest, UniqueNamesCountFromZeroPastEveryNameInAnyCase) {
    // The first free number wins, so with 0, 1 and 3 taken the result is "Piano 2". A number is
    // added even when the base itself is free, as in the second case.
    struct Case {
        std::vector<std::string> existing;
        std::string base;
        std::string expected;
    } cases[] = {
        {{}, "", "Untitled Track 0"},
        {{}, "Piano", "Piano 0"},
        {{"untitled track 0"}, "", "Untitled Track 1"},
        {{"Piano 0", "PIANO 1", "Piano 3"}, "Piano", "Piano 2"},
        {{"Piano"}, "Piano", "Piano 0"},
    };
    for (const auto& c : cases) {
        // A new world for each case, since names from an earlier case would otherwise count as
        // taken.
        TrackWorld fresh;
        for (const auto& name : c.existing) fresh.Listed(name);
        EXPECT_EQ(fresh.Tracks().MakeUniqueTrackName(c.base), c.expected) << "base \"" << c.base << "\"";
    }
}

TEST_F(TrackListTest, SetCurrentTrackByNameChangesOnlyWhenATrackHasTheName) {
    auto piano = world.Listed("Piano");
    auto bass = world.Listed("Bass");
    EXPECT_TRUE(list.SetCurrentTrackByName("BASS"));
    EXPECT_EQ(list.GetCurrentTrack(), bass);
    // A failed lookup must not clear the current track; bass stays.
    EXPECT_FALSE(list.SetCurrentTrackByName("Drums"));
    EXPECT_EQ(list.GetCurrentTrack(), bass);
    EXPECT_THAT(notifier.events, IsEmpty());
}

TEST_F(TrackListTest, WriteTrackNamesListsEveryTrackInOrder) {
    world.Listed("Piano");
    world.Listed("Bass Guitar");
    std::ostringstream out;
    list.WriteTrackNames(out);
    EXPECT_EQ(out.str(), "Track Piano\nTrack Bass Guitar\n");
}

class CurrentTrackTest : public ::testing::Test {
protected:
    TrackWorld world{""};  // every warning on
    TrackList& list = world.Tracks();
    RecordingNotifier& notifier = world.model.notifier;
    RecordingUserDialogs dialogs;

    // Returns the texts of all warnings so far, not just the new ones, and checks the kind and
    // caption of each on the way. An unchanged count therefore means that no further dialog was
    // shown.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const auto& request : dialogs.Requests()) {
            EXPECT_EQ(request.kind, UserRequest::Kind::Warning);
            EXPECT_EQ(request.caption, std::nullopt) << "the main window's caption";
            texts.push_back(request.text);
        }
        return texts;
    }
};

TEST_F(CurrentTrackTest, AnEmptyListMakesAnUntitledTrackWarnsOnceAndAnnouncesIt) {
    const int before = zt::CurrentObjectId();

    auto track = list.GetCurrentTrack();
    ASSERT_TRUE(track);
    EXPECT_THAT(list.GetTracks(), ElementsAre(track));
    EXPECT_EQ(track->GetId(), before + 1);
    // The name has no number here, unlike the result of MakeUniqueTrackName for an empty base.
    EXPECT_EQ(track->GetName(), "Untitled Track");
    EXPECT_EQ(track->GetChannel(), 0);
    EXPECT_EQ(track->GetPatch(), 0);
    EXPECT_EQ(track->GetInstrumentName(), "");
    EXPECT_EQ(track->GetVolume(), 64);
    EXPECT_EQ(track->GetCurrentVolume(), 64);
    EXPECT_EQ(track->GetFlags().value, 1);
    EXPECT_TRUE(track->IsVisible() && track->IsPrintable() && track->IsEditable());
    EXPECT_THAT(Warnings(), ElementsAre("New track \"Untitled Track\" created."));
    // Adding a track sends one event, as the tests above show; GetCurrentTrack causes a second
    // one.
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged, zt::TrackListChanged));
    EXPECT_THAT(ViewRecords(world.Store().GetUndoList()), ElementsAre(RecordView{UndoKind::Added, ""}));

    EXPECT_EQ(list.GetCurrentTrack(), track);
    EXPECT_EQ(Warnings().size(), 1u) << "the current track is kept";
    EXPECT_EQ(list.size(), 1);
    // The fallback comes back, so a dialog closed without the tick writes nothing to the settings.
    EXPECT_EQ(world.config->GetString("Warnings.CreateTrack", "(missing)"), "(missing)");
}

TEST_F(CurrentTrackTest, TickingDontShowSwitchesTheCreateWarningOff) {
    dialogs.tickDontShowAgain = true;
    list.GetCurrentTrack();
    // The fallback is true, so false proves that the tick was stored.
    EXPECT_FALSE(world.config->GetBool("Warnings.CreateTrack", true));
    // The inner call returns the track made above without a new warning; removing it empties the
    // list again.
    list.RemoveTrack(list.GetCurrentTrack());
    auto again = list.GetCurrentTrack();  // made again, without a dialog
    EXPECT_EQ(again->GetName(), "Untitled Track");
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(CurrentTrackTest, WithTracksButNoneCurrentTheFirstBecomesCurrentWithAWarning) {
    auto piano = world.Listed("Piano");
    world.Listed("Bass");
    dialogs.tickDontShowAgain = true;
    EXPECT_EQ(list.GetCurrentTrack(), piano);
    EXPECT_THAT(Warnings(), ElementsAre("Track \"Piano\" set current."));
    EXPECT_EQ(list.size(), 2);
    // Choosing a current track is not an edit of the list, so there is no event and no undo
    // record. Its warning also has its own setting, apart from the one for creating a track.
    EXPECT_THAT(notifier.events, IsEmpty());
    EXPECT_THAT(ViewRecords(world.Store().GetUndoList()), IsEmpty());
    EXPECT_FALSE(world.config->GetBool("Warnings.SetCurrentTrack", true));
}

TEST_F(CurrentTrackTest, RemovingTheCurrentTrackLetsTheNextCallPickTheFirst) {
    auto piano = world.Listed("Piano");
    auto bass = world.Listed("Bass");
    ASSERT_TRUE(list.SetCurrentTrackByName("Bass"));
    // The list must let go of the removed track as current, or the next call would return one that
    // it no longer holds.
    list.RemoveTrack(bass);
    EXPECT_EQ(list.GetCurrentTrack(), piano);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(CurrentTrackTest, ATrackNameIsShownAsItIsEvenWithFormatCharacters) {
    // If the finished text were used as a format string, "%s" would be read as a placeholder.
    world.Listed("100% %s Drums");
    list.GetCurrentTrack();
    EXPECT_THAT(Warnings(), ElementsAre("Track \"100% %s Drums\" set current."));
}

}  // namespace
