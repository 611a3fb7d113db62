// The object base as the page sees it: the setters' guard, equality and snapshot, re-keying,
// moving, selection by criteria, and the page defaults (handles and drag feedback).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/appsettings.h"
#include "core/editselectedargs.h"
#include "core/iundo.h"
#include "core/tones.h"
#include "song/stave.h"
#include "song/track.h"
#include "support/canvas.h"
#include "support/log_capture.h"
#include "support/stave_world.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Each test follows the same path: put tracks, staves and objects into a fake song, forget the
// records and notices that this caused, open an operation, call a setter, then read the undo store
// and the notifier's list of actions. The counts hold only in that order, since both lists are
// shared through the world and go on growing until something clears them.
class ObjectEditTest : public ::testing::Test {
protected:
    StaveWorld world;
    FakeSong& Song() { return *world.model.song; }
    // Opens an operation: its two markers stay in the undo list, the notices are dropped.
    void StartOperation(const std::string& name) {
        // The markers go to the undo list before the edit, so a setter called next writes its
        // snapshot as the third record. Any notices up to here are cleared, so a test can count
        // from zero.
        Song().StartNewOperation(name);
        world.model.notifier.actions.clear();
    }
    // The records written since the operation's two markers.
    int ChangeRecords() { return world.Store().GetUndoCount() - 2; }
    // Gives the object the world's context and attaches it to the note list. Attaching is itself a
    // change to the song, so its traces are forgotten before the object is returned; a later
    // ChangeRecords would otherwise count them too.
    std::shared_ptr<TestObject> Listed(TestObject::Fields fields) {
        fields.context = &world.context;
        auto object = world.model.Make(fields);
        Song().GetNoteList()->Attach(object);
        world.Forget();
        return object;
    }
    // Reads the ticks in the list's own order without sorting them, so the result shows whether
    // the list was re-sorted after a move.
    std::vector<int> Ticks() const {
        std::vector<int> ticks;
        for (const auto& [key, entry] : *world.model.song->GetNoteList()) {
            ticks.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(entry)->GetTick());
        }
        return ticks;
    }
};

using Setter = std::function<void(MusicObjectImpl&, Track&, Stave&)>;
// The name labels a failed expectation and also makes the track's name unique in the loop that
// runs the setters.
struct NamedSetter {
    const char* name;
    Setter set;
};

// Each value must differ from what the test's object starts with (tick 0, tone 20, the "Voice"
// track), or the setter would find nothing to change and the editable case would fail. The two
// by-name entries differ in case from the listed "Other" and "Treble", so they also rely on
// lookups that ignore case.
const NamedSetter kGuardedSetters[] = {
    {"SetTick", [](MusicObjectImpl& o, Track&, Stave&) { o.SetTick(480); }},
    {"SetTone", [](MusicObjectImpl& o, Track&, Stave&) { o.SetTone(30); }},
    {"SetObjectType", [](MusicObjectImpl& o, Track&, Stave&) { o.SetObjectType(14); }},
    {"SetTrack", [](MusicObjectImpl& o, Track& t, Stave&) { o.SetTrack(t.shared_from_this()); }},
    {"SetStave",
     [](MusicObjectImpl& o, Track&, Stave& s) { o.SetStave(std::static_pointer_cast<Stave>(s.GetSelf())); }},
    {"SetPlayStartOffset", [](MusicObjectImpl& o, Track&, Stave&) { o.SetPlayStartOffset(5); }},
    {"SetDurationOffset", [](MusicObjectImpl& o, Track&, Stave&) { o.SetDurationOffset(6); }},
    {"SetHorizontalOffset", [](MusicObjectImpl& o, Track&, Stave&) { o.SetHorizontalOffset(7.0); }},
    {"SetGraceNote", [](MusicObjectImpl& o, Track&, Stave&) { o.SetGraceNote(1); }},
    {"SetTripletNote", [](MusicObjectImpl& o, Track&, Stave&) { o.SetTripletNote(1); }},
    {"SetHideTail", [](MusicObjectImpl& o, Track&, Stave&) { o.SetHideTail(true); }},
    {"SetTrackByName", [](MusicObjectImpl& o, Track&, Stave&) { o.SetTrackByName("OTHER"); }},
    {"SetStaveByName", [](MusicObjectImpl& o, Track&, Stave&) { o.SetStaveByName("treble"); }},
};

// Runs each setter twice, on an editable and on a locked track. With the lock the object's state,
// the undo list and the notices must all stay untouched; without it there is one snapshot and a
// closing Changed notice.
TEST_F(ObjectEditTest, EachGuardedSetterChangesTheObjectOnlyOnAnEditableTrack) {
    auto other = world.Listed("Other");
    auto stave = world.ListedStave("Treble");
    for (const bool editable : {true, false}) {
        for (const auto& setter : kGuardedSetters) {
            // A fresh track and object for each run keep one setter's effect from reaching the
            // next. The "+" or "-" keeps the names apart, as in "Voice SetTick+" and "Voice
            // SetTick-".
            auto track = world.Listed(std::string("Voice ") + setter.name + (editable ? "+" : "-"));
            auto object = Listed({.tick = 0, .tone = 20, .track = track});
            track->SetEditable(editable);
            // Forgets again because locking the track comes after Listed has already cleaned up.
            world.Forget();
            StartOperation("Edit");
            // The whole object is compared as text, so one check serves every setter. The tail
            // flag is added by hand so that SetHideTail shows in the comparison whatever the dump
            // holds.
            const auto state = [&] {
                std::ostringstream out;
                object->Dump(out);
                out << object->IsTailHidden();
                return out.str();
            };
            const std::string before = state();
            setter.set(*object, *other, *stave);
            EXPECT_EQ(before != state(), editable) << setter.name;
            EXPECT_EQ(ChangeRecords(), editable ? 1 : 0) << setter.name;
            // Re-keying also announces leaving and re-entering the list.
            const auto& actions = world.model.notifier.actions;
            // Only the last notice is compared, because SetTick sends others before it. The
            // emptiness check comes first, since back() on an empty list is undefined.
            EXPECT_EQ(!actions.empty() && actions.back().action == zt::ActionType::Changed, editable) << setter.name;
            if (!editable) {
                EXPECT_TRUE(actions.empty()) << setter.name;
            }
        }
    }
}

// Visibility and printing are not behind the track's lock. Three calls give two notices, because
// the second SetHidden(true) finds the value already set.
TEST_F(ObjectEditTest, HidingAndPrintingStayPossibleOnALockedTrack) {
    auto track = world.Listed("Locked");
    auto object = Listed({.tick = 0, .track = track});
    track->SetEditable(false);
    world.model.notifier.actions.clear();
    object->SetHidden(true);
    object->SetPrintable(false);
    object->SetHidden(true);  // equal: nothing
    EXPECT_FALSE(object->IsVisible());
    EXPECT_FALSE(object->IsPrintable());
    EXPECT_EQ(world.model.notifier.actions.size(), 2u);
}

// The first setter saves the object as it was before the operation, and the second adds no record.
// One Undo therefore restores both values, tone 25 to 20 and play offset 9 to 0.
TEST_F(ObjectEditTest, TwoSettersInOneOperationTakeOneSnapshotThatUndoRestores) {
    auto object = Listed({.tick = 100, .tone = 20});
    StartOperation("Edit");
    object->SetTone(25);
    object->SetPlayStartOffset(9);
    EXPECT_EQ(ChangeRecords(), 1);
    Song().Undo();
    EXPECT_EQ(object->GetTone(), 20);
    EXPECT_EQ(object->GetPlayStartOffset(), 0);
}

// The list is ordered by tick, so a new tick means taking the object out and putting it back: 200
// becomes 400 and passes 300. The undo list must show this as one Changed record, not as a removal
// and an addition.
TEST_F(ObjectEditTest, SetTickResortsTheListAndLeavesOneChangedRecord) {
    auto a = Listed({.tick = 100}), b = Listed({.tick = 200}), c = Listed({.tick = 300});
    StartOperation("Move");
    b->SetTick(400);
    EXPECT_THAT(Ticks(), ElementsAre(100, 300, 400));
    EXPECT_THAT(ViewRecords(world.Store().GetUndoList()),
                ElementsAre(RecordView{UndoKind::Marker, "Can't Undo"}, RecordView{UndoKind::Marker, "Move"},
                            RecordView{UndoKind::Changed, ""}));
    ASSERT_FALSE(world.model.notifier.actions.empty());
    EXPECT_EQ(world.model.notifier.actions.back().action, zt::ActionType::Changed);

    world.model.notifier.actions.clear();
    b->SetTick(400);  // equal: nothing at all
    EXPECT_EQ(ChangeRecords(), 1);
    EXPECT_TRUE(world.model.notifier.actions.empty());

    // Undo has to put the object back in its sorted place as well as restore its tick, or the
    // order would read 100, 300, 200.
    Song().Undo();
    EXPECT_THAT(Ticks(), ElementsAre(100, 200, 300));
}

// SetTick must leave the manager's switch as it found it. If it simply turned recording on when
// done, a caller that had turned it off would start recording without knowing.
TEST_F(ObjectEditTest, ReKeyingLeavesRecordingAsTheCallerSetIt) {
    auto object = Listed({.tick = 100});
    world.model.manager.Enable(false);
    object->SetTick(150);
    EXPECT_FALSE(world.model.manager.IsEnabled());
    world.model.manager.Enable(true);
    // The store is checked only after recording is on again, and it is still empty: the move made
    // in between left no record behind.
    EXPECT_TRUE(world.Store().IsUndoEmpty());
}

// The song has no time signature: bars of 4/4, 960 ticks at 240 per crotchet.
TEST_F(ObjectEditTest, ShiftingKeepsTheOffsetInTheBarAndStopsAtTickZero) {
    // Tick 1000 is bar 1, counted from zero, plus 40. Three bars back would be bar -2, so the bar
    // stops at 0 and the 40 is kept.
    auto object = Listed({.tick = 1000});
    object->ShiftBy({-3, 0});
    EXPECT_EQ(object->GetTick(), 40);
    // Two bars and ten ticks on from 40 give 1920 + 50 = 1970.
    object->ShiftBy({2, 10});
    EXPECT_EQ(object->GetTick(), 2 * 960 + 50);
    // Here the tick part alone passes the start, so the result is 0 and no offset survives.
    object->ShiftBy({0, -5000});
    EXPECT_EQ(object->GetTick(), 0);
    object->MoveByPosition({.bar = 0, .beat = 5, .tick = 3});
    EXPECT_EQ(object->GetTick(), 5 * 240 + 3) << "beats beyond the bar carry into the next";
    // Typed positions count bars and beats from one: bar 3 starts at 1920, beat 2 adds 240 and the
    // 10 ticks make 2170.
    object->MoveToPositionText("3", "2:10");
    EXPECT_EQ(object->GetTick(), 2 * 960 + 240 + 10);
    // A leading plus moves by bars from where the object is. The empty beat text keeps the offset
    // of 250 in the bar, so 2170 becomes 3130.
    object->MoveToPositionText("+1", "");
    EXPECT_EQ(object->GetTick(), 3 * 960 + 240 + 10);
    EXPECT_THROW(object->MoveToPositionText("1", "x"), std::invalid_argument);
}

TEST_F(ObjectEditTest, AFractionalHorizontalOffsetCountsAsAChange) {
    auto object = Listed({});
    object->SetHorizontalOffset(2.5);
    EXPECT_EQ(object->GetXOffset(), 3);
    object->SetHorizontalOffset(-2.5);
    EXPECT_EQ(object->GetXOffset(), -3);
    world.Forget();
    StartOperation("Offset");
    object->SetHorizontalOffset(-3.4);
    EXPECT_EQ(object->GetXOffset(), -3);
    EXPECT_EQ(ChangeRecords(), 1);
    EXPECT_EQ(world.model.notifier.actions.size(), 1u);
}

// An unknown name leaves the object's track and stave as they were, here null, and raises no
// error.
TEST_F(ObjectEditTest, TrackAndStaveByNameIgnoreCaseAndUnknownNames) {
    auto piano = world.Listed("Piano");
    auto stave = world.ListedStave("Upper");
    auto object = Listed({});
    object->SetTrackByName("nobody");
    object->SetStaveByName("nowhere");
    EXPECT_EQ(object->GetTrack(), nullptr);
    EXPECT_EQ(object->GetStave(), nullptr);
    object->SetTrackByName("PIANO");
    object->SetStaveByName("upper");
    EXPECT_EQ(object->GetTrack(), piano);
    EXPECT_EQ(object->GetStave(), stave);
}

// Each rejected case breaks one criterion only, so a failure points to the test that went wrong.
// The upper ends, 200 and 20, still count as inside.
TEST_F(ObjectEditTest, SelectIfMatchingTestsEveryCriterion) {
    auto track = world.Listed("Match"), otherTrack = world.Listed("Miss");
    auto stave = world.ListedStave("S1"), otherStave = world.ListedStave("S2");
    const SongObjectFilter filter{
        .firstTick = 100, .lastTick = 200, .lowest = 10, .highest = 20, .track = track, .stave = stave};
    const struct {
        const char* what;
        TestObject::Fields fields;
        bool selected;
    } cases[] = {
        {"inside", {.tick = 150, .tone = 15, .stave = stave, .track = track}, true},
        {"range ends", {.tick = 200, .tone = 20, .stave = stave, .track = track}, true},
        {"after the range", {.tick = 201, .tone = 15, .stave = stave, .track = track}, false},
        {"pitch above", {.tick = 150, .tone = 21, .stave = stave, .track = track}, false},
        {"no pitch", {.tick = 150, .tone = -1, .stave = stave, .track = track}, true},
        {"other track", {.tick = 150, .tone = 15, .stave = stave, .track = otherTrack}, false},
        {"other stave", {.tick = 150, .tone = 15, .stave = otherStave, .track = track}, false},
        {"no position", {.tick = -1, .tone = 99, .stave = otherStave, .track = otherTrack}, true},
    };
    // The last two accepted kinds skip checks: tone -1 passes the pitch range, and tick -1 is
    // selected even though its tone, stave and track all miss the filter.
    for (const auto& c : cases) {
        auto object = Listed(c.fields);
        object->SelectIfMatching(filter);
        EXPECT_EQ(object->IsSelected(), c.selected) << c.what;
    }
    auto any = Listed({.tick = 5000, .tone = 3, .stave = otherStave, .track = otherTrack});
    any->SelectIfMatching({.firstTick = 0, .lastTick = 9999, .lowest = 0, .highest = 10});
    EXPECT_TRUE(any->IsSelected()) << "empty track and stave match any";
}

TEST_F(ObjectEditTest, SelectIfMatchingComparesMidiPitchesWhenThePreferenceIsSet) {
    auto object = Listed({.tick = 0, .tone = 35});
    object->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(35, 1));
    EXPECT_EQ(object->GetPitch(), 60) << "C major: step 35 is middle C";
    const SongObjectFilter byPitch{.firstTick = 0, .lastTick = 10, .lowest = 60, .highest = 60};
    object->SelectIfMatching(byPitch);
    EXPECT_FALSE(object->IsSelected()) << "by default the stave step is compared";
    world.context.GetAppSettings()->compareNotesByMidiPitch = true;
    object->SelectIfMatching(byPitch);
    EXPECT_TRUE(object->IsSelected());
}

TEST_F(ObjectEditTest, ANewSpellingIsStoredWithASnapshotAndAnnouncedWithItsAccidental) {
    auto object = Listed({.tick = 0, .tone = 35});
    StartOperation("Spell");
    object->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(35, 1));
    EXPECT_EQ(ChangeRecords(), 1) << "the snapshot is taken even when nothing changes";
    EXPECT_TRUE(world.model.notifier.actions.empty()) << "nothing changed, nothing to announce";
    object->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(35, 2));
    EXPECT_EQ(object->GetFlags().m_sharpOrFlat, 2);
    ASSERT_EQ(world.model.notifier.actions.size(), 1u) << "an accidental alone changes the page";
    EXPECT_EQ(world.model.notifier.actions.back().action, zt::ActionType::Changed);
    // Whoever hears of a new step must see the new accidental with it.
    int heard = 0;
    world.model.notifier.ConnectAction(
        [&](zt::ActionType, const auto&) { heard = object->GetFlags().m_sharpOrFlat; });
    object->SetToneAndSharpOrFlat(ToneAndSharpOrFlat(36, 3));
    EXPECT_EQ(object->GetTone(), 36);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(ChangeRecords(), 1) << "one snapshot per operation";
    world.model.notifier.actionHandlers.clear();
}

TEST_F(ObjectEditTest, EditSelectedMovesAndRehomesTheObject) {
    auto piano = world.Listed("Piano");
    auto stave = world.ListedStave("Upper");
    auto object = Listed({.tick = 1000});
    StartOperation("Edit Selected");
    object->ApplyEditSelected({}, false);
    EXPECT_EQ(object->GetTick(), 1000);
    EXPECT_EQ(ChangeRecords(), 1) << "the snapshot is taken even when nothing changes";

    zt::dlg::EditSelectedArgs args;
    args.positionText = "+1:0:0";
    object->ApplyEditSelected(args, false);
    EXPECT_EQ(object->GetTick(), 1000 + 960);
    args.positionText = "1:1:0";
    args.trackName = "piano";
    args.staveName = "UPPER";
    object->ApplyEditSelected(args, false);
    EXPECT_EQ(object->GetTick(), 0);
    EXPECT_EQ(object->GetTrack(), piano);
    EXPECT_EQ(object->GetStave(), stave);
}

TEST_F(ObjectEditTest, SelectMatchingLeavesStavesAndTracksAlone) {
    auto track = world.Listed("Match");
    auto stave = world.ListedStave("S1");
    auto inside = Listed({.tick = 100, .tone = 15, .stave = stave, .track = track});
    auto outside = Listed({.tick = 900, .tone = 15, .stave = stave, .track = track});
    Song().SelectMatching(0, 500, 0, 40, {}, {}, 0, 0);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(outside->IsSelected());
    EXPECT_FALSE(stave->IsSelected());
    EXPECT_FALSE(track->IsSelected());
    EXPECT_EQ(Song().GetSelectList()->size(), 1);
}

TEST_F(ObjectEditTest, SelectAndDeselectGoThroughTheSongsSelection) {
    auto object = Listed({});
    object->Select();
    object->Select();
    EXPECT_EQ(Song().GetSelectList()->size(), 1);
    EXPECT_TRUE(object->IsSelected());
    object->Deselect();
    EXPECT_TRUE(Song().GetSelectList()->empty());
    EXPECT_FALSE(object->IsSelected());
}

TEST_F(ObjectEditTest, ALostSongIsLoggedByTheOperationsThatNeedIt) {
    auto object = world.model.Make({});
    world.context.song.reset();
    world.model.song.reset();
    LogCapture log;
    object->SetTrackByName("x");
    object->Select();
    object->SelectIfMatching(SongObjectFilter{});
    EXPECT_THAT(log.Lines(), ElementsAre("musicobjectimpl 493 attempting to lock song",
                                         "musicobjectimpl 609 attempting to lock song",
                                         "musicobjectimpl 744 attempting to lock song"));
    EXPECT_EQ(log.Records()[0].severity, "error");
}

TEST_F(ObjectEditTest, HandlesAreShownForWholeObjectsOnly) {
    Canvas canvas(100, 100);
    world.page.clientTarget = &canvas.Dc();
    auto object = Listed({});
    object->DrawHandleAt(40, 40, 1100);  // a part: nothing
    EXPECT_TRUE(world.page.calls.empty());
    EXPECT_EQ(canvas.CountInk(), 0);
    object->DrawHandleAt(40, 40, 10);
    EXPECT_TRUE(object->IsHandleShown());
    EXPECT_GT(canvas.CountInk(), 0);
    object->HideHandleAtPoint(canvas.Dc(), {40, 40});
    EXPECT_FALSE(object->IsHandleShown());
    EXPECT_THAT(world.page.calls, ElementsAre("MakeClientDC", "DrawHandle+(40,40)", "InvalidateAround(40,40)"));
}

TEST_F(ObjectEditTest, DragFeedbackAndPagePositions) {
    world.page.lineStart = 0;
    world.page.lineEnd = 1000;
    world.page.xPerTick = 2;
    world.context.SetHorizontalScale(60);
    auto object = Listed({.tick = 300, .tone = 10});
    object->SetHorizontalOffset(7);
    Canvas canvas(10, 10);
    object->DrawDragImage(canvas.Dc(), {12, 34}, 0, 0, nullptr, false);
    object->DrawHandles(canvas.Dc(), {0, 0}, 300, 10, nullptr, false);
    object->DrawHandles(canvas.Dc(), {0, 0}, 5000, 10, nullptr, false);  // off the page: nothing
    const int w = world.context.GetHorizontalScale(), h = world.context.GetWidth();
    EXPECT_THAT(world.page.calls,
                ElementsAre("HGuide(34)", "VGuide(12)",
                            "XorRect(" + std::to_string(600 - w / 2) + "," + std::to_string(500 - h / 2) + ")(" +
                                std::to_string(600 + w / 2) + "," + std::to_string(500 + h / 2) + ")"));
    EXPECT_EQ(object->GetX(), 607);
    EXPECT_EQ(object->GetY(), 500);
    EXPECT_EQ(object->GetXPosition(300), 600);
    EXPECT_EQ(object->GetXPosition(1000), -1);
    EXPECT_EQ(object->GetBoundingRect(), owl::TRect(-h, -h, h, h));
    EXPECT_EQ(object->GetStemEndY(), 500 - 2 * h);
    object->SetTick(2000);
    EXPECT_EQ(object->GetX(), -1);
    EXPECT_EQ(object->GetY(), -1);
}

}  // namespace
