// The skeleton the notation classes share, shown on time signatures and tempo marks: the
// playing guard, one snapshot per operation, equal values, locked tracks, a lost song, the
// drag operation and the names of the undo operations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/undo.h"
#include "notation/operationnames.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "support/log_capture.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

// Drives time signatures and tempo marks through a NotationWorld and checks the effects in the
// song's lists, the undo store and the recorded notifier and page calls. ListedTimeSig puts an
// object into the song and then forgets what that recorded, so a test counts only its own actions.
// Tests that call setters open an operation first, while the drag test relies on the drag to open
// one. The operation names are checked on their own, against a table and without a world.
class NotationObjectTest : public ::testing::Test {
protected:
    std::shared_ptr<TimeSig> MakeTimeSig(int tick, int numerator, int denominator) {
        return CreateTimeSig(world.Services(), tick, numerator, denominator, false);
    }
    std::shared_ptr<TimeSig> ListedTimeSig(int tick, int numerator, int denominator) {
        auto timeSig = MakeTimeSig(tick, numerator, denominator);
        timeSig->AddToSongList(0);
        world.Forget();
        return timeSig;
    }
    // Walks the whole global list and compares object types; the keys play no part, and an empty
    // list gives 0.
    int CountInGlobals(int objectType) const {
        int count = 0;
        for (const auto& [key, object] : *world.model.song->GetGlobalList()) {
            if (object->GetObjectType() == objectType) ++count;
        }
        return count;
    }

    NotationWorld world;
};

TEST_F(NotationObjectTest, NothingIsAddedOrMovedWhileTheSongPlays) {
    auto listed = ListedTimeSig(0, 3, 4);
    // The prototype is never listed itself, so the count of 1 below is the listed object alone.
    auto prototype = MakeTimeSig(0, 6, 8);
    world.context.SetPlayBusy(true);
    prototype->Incorporate(0, nullptr, nullptr, 960, -1);
    // The target tick 480 differs from the stored 0, so a drop that got past the guard would show.
    listed->DropAt({}, {}, nullptr, 480, -1, 0);
    EXPECT_EQ(CountInGlobals(TimeSig::ObjectType), 1);
    EXPECT_EQ(listed->GetTick(), 0);
    EXPECT_EQ(world.Store().GetUndoCount(), 0) << "no operation opened";
    EXPECT_TRUE(world.page.calls.empty());
}

TEST_F(NotationObjectTest, OneSnapshotPerOperationAndUndoRestoresTheValueFromBeforeTheFirst) {
    auto timeSig = ListedTimeSig(0, 3, 4);
    world.model.song->StartNewOperation("Edit Time Signature");
    timeSig->SetNumerator(5);
    timeSig->SetNumerator(7);
    timeSig->SetDenominator(8);
    // Each of the three setters notifies, but only the first takes a snapshot: 2 markers and 1
    // snapshot against 3 actions.
    EXPECT_EQ(world.Store().GetUndoCount(), 2 + 1) << "the operation's markers and one snapshot";
    EXPECT_EQ(world.model.notifier.actions.size(), 3u);

    // Undo lands on 3/4, the state before the first setter, not on the 5/4 or 7/4 in between.
    world.model.song->Undo();
    EXPECT_EQ(timeSig->GetNumerator(), 3);
    EXPECT_EQ(timeSig->GetDenominator(), 4);

    // The restored object takes a fresh snapshot in the next operation.
    world.model.song->StartNewOperation("Edit Time Signature");
    // If the object still counted its old snapshot as taken, this change would have nothing to go
    // back to and the undo would leave 2.
    timeSig->SetNumerator(2);
    world.model.song->Undo();
    EXPECT_EQ(timeSig->GetNumerator(), 3);
}

TEST_F(NotationObjectTest, AnEqualValueOrALockedTrackChangesNothing) {
    auto tempo = CreateTempo(world.Services(), 0, 100);
    tempo->AddToSongList(0);
    auto track = world.Listed("Strings");
    tempo->SetTrack(track);
    world.Forget();
    world.model.song->StartNewOperation("Edit Tempo");
    tempo->SetTempo(100);
    EXPECT_TRUE(world.model.notifier.actions.empty());
    EXPECT_EQ(world.Store().GetUndoCount(), 2) << "no snapshot";

    // 90 differs from the stored 100, so here only the lock can stop the change.
    track->SetEditable(false);
    world.Forget();
    tempo->SetTempo(90);
    EXPECT_EQ(tempo->GetTempo(), 100);
    EXPECT_TRUE(world.model.notifier.actions.empty());
}

TEST_F(NotationObjectTest, AnObjectWhoseSongIsGoneAnswersNeutrallyAndLogsItsFileAndLine) {
    auto timeSig = ListedTimeSig(0, 3, 4);
    // Context and model each hold the song, so both must let go before the object's attempt to
    // lock it fails.
    world.context.song.reset();
    world.model.song.reset();
    LogCapture log;
    EXPECT_FALSE(timeSig->IsInSongList());
    timeSig->MoveTo({}, 0);
    const auto lines = log.Lines();
    // One line for each of the two calls; the check must stop the test here because the lines are
    // indexed next.
    ASSERT_EQ(lines.size(), 2u);
    // The line number is left open so that edits to the source file do not break the test.
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("timesig\\.cpp [0-9]+ attempting to lock song"));
    EXPECT_EQ(log.Records()[0].severity, "error");
}

TEST_F(NotationObjectTest, ADragIsOneOperationNamedByTheClass) {
    auto timeSig = ListedTimeSig(0, 3, 4);
    timeSig->MoveTo({}, 0);
    timeSig->DropAt({}, {}, nullptr, 960, -1, 0);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Time Signature");
    EXPECT_EQ(timeSig->GetTick(), 960);
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("RebuildPage"));
    // A single undo takes back the whole drag, from 960 to 0, and the object stays listed.
    world.model.song->Undo();
    EXPECT_EQ(timeSig->GetTick(), 0);
    EXPECT_TRUE(timeSig->IsInSongList());
}

TEST(NotationOperationNames, FollowTheClassTable) {
    struct Case {
        int kind;
        NotationOperation operation;
        const char* name;
    } cases[] = {
        {kTempoKind, NotationOperation::Add, "Add Tempo"},
        {kTempoKind, NotationOperation::Edit, "Edit Tempo"},
        {kTimeSigKind, NotationOperation::Move, "Move Time Signature"},
        {kTimeSigKind, NotationOperation::Edit, "Edit Time Signature"},
        {kKeySigKind, NotationOperation::Edit, "Edit Key Signature"},
        {kPedalUpRegionKind, NotationOperation::Add, "Add Pedal Region"},
        {kSymbolKind, NotationOperation::Move, "Move Guitar Chord"},
        {kDoubleBarKind, NotationOperation::Add, "Add Bar zt::IPersistable"},
        {kPadKind, NotationOperation::Edit, ""},
        {kTrackKind, NotationOperation::Add, ""},
    };
    for (const auto& c : cases) {
        // The kind is printed because all cases fail on this same line.
        EXPECT_EQ(NotationOperationName(c.kind, c.operation), c.name) << c.kind;
    }
}

}  // namespace
}  // namespace zt::test
