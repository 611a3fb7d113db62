// Beams: the order of their notes, the line's slope and its cap, the ends, flipping and
// dragging.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "notes/beam.h"
#include "support/log_capture.h"
#include "tests/notes/connector_world.h"

using namespace zt::test;

namespace {

// Checks beams, which tie several notes to one sloping line stored as two end heights in stave
// steps. Notes join a beam, which keeps them sorted and skips those that no longer exist; the line
// is then worked out from the live notes, or set and dragged by hand within limits. Changes to a
// beam can be undone and are announced through the notifier, and the tests read both records. The
// last part covers the extras list, which erases beams left with fewer than two notes without an
// undo step or a notice.
class BeamTest : public ::testing::Test {
protected:
    // Lists the beam, joins the notes in the order given, then clears the records and opens a new
    // operation, so undo counts and notices in a test start from nothing. The ends are not worked
    // out here: they stay 0 until ComputeGeometry or an edit sets them.
    std::shared_ptr<Beam> MakeBeam(const std::vector<std::shared_ptr<LinkNote>>& notes, int stem) {
        auto beam = CreateBeam(world.Services(), world.track, world.stave, 0, 0, stem);
        beam->AddToSongList(0);
        for (const auto& note : notes) note->JoinBeam(beam);
        world.Forget();
        world.Manager().NextOperationNumber();
        return beam;
    }
    std::vector<int> Ticks(const Beam& beam) {
        std::vector<int> ticks;
        for (const auto& note : beam.GetLiveNotes()) ticks.push_back(note->GetTick());
        return ticks;
    }

    ConnectorWorld world;
};

TEST_F(BeamTest, NotesKeepTickOrderThenStepOrder) {
    auto beam = MakeBeam({world.Note({.tick = 480}), world.Note({.tick = 0}), world.Note({.tick = 240})}, 1);
    EXPECT_EQ(Ticks(*beam), (std::vector<int>{0, 240, 480}));
    // The higher note joins first, so the expected order must come from the tone and not from the
    // joining.
    auto high = world.Note({.tick = 0, .tone = 35}), low = world.Note({.tick = 0, .tone = 28});
    auto chord = MakeBeam({high, low}, 1);
    EXPECT_EQ(chord->GetLiveNotes(), (std::vector<std::shared_ptr<zt::ITieable>>{low, high}));
    EXPECT_EQ(chord->GetFirstNote(), low);
}

// Sorting is stable: equal notes keep the order in which they joined, in a short beam and a
// long one alike; a note that is gone is not counted and does not upset the order.
TEST_F(BeamTest, EqualNotesKeepTheirJoiningOrderAndGoneNotesDoNotCount) {
    using Notes = std::vector<std::shared_ptr<zt::ITieable>>;
    // The long case matters because common std::sort implementations happen to keep equal elements
    // in order in a short range; only a longer one shows whether the sort is really stable.
    for (int extra : {0, 40}) {
        auto first = world.Note({.tick = 240, .tone = 30}), second = world.Note({.tick = 240, .tone = 30});
        // Made directly and not through the world, so the test decides when the note dies.
        auto gone = std::make_shared<LinkNote>(&world.context, world.song, &world.Manager(), world.track, world.stave,
                                               LinkNote::Fields{.tick = 120});
        std::vector<std::shared_ptr<LinkNote>> joined;
        // The fillers join from the latest tick down to 481, so the sort has to move them.
        for (int i = extra; i > 0; --i) joined.push_back(world.Note({.tick = 480 + i}));
        joined.insert(joined.end(), {first, gone, second});
        auto beam = MakeBeam(joined, 1);
        // Both the vector and the variable own the note; each must let go before it is really
        // gone. The beam itself does not keep it alive.
        joined.clear();
        gone.reset();
        // This join makes the beam sort again while it still has an entry for the dead note. The
        // live notes are then the fillers plus first, second and early, hence extra + 3.
        auto early = world.Note({.tick = 0});
        early->JoinBeam(beam);
        const auto live = beam->GetLiveNotes();
        ASSERT_EQ(beam->CountLiveNotes(), extra + 3);
        ASSERT_EQ(live.size(), static_cast<std::size_t>(extra + 3));
        EXPECT_EQ(Notes(live.begin(), live.begin() + 3), (Notes{early, first, second})) << extra;
        EXPECT_TRUE(std::is_sorted(live.begin(), live.end(), [](const auto& a, const auto& b) {
            return a->GetTick() < b->GetTick();
        })) << extra;
    }
}

TEST_F(BeamTest, EndsAreClampedAndAnEqualEndChangesNothing) {
    auto beam = MakeBeam({}, 1);
    EXPECT_TRUE(beam->SetLeftEnd(200));
    EXPECT_EQ(beam->GetLeftEnd(), 127);
    // The right end starts at 0, so it is moved to 20 first; otherwise clamping -3 to 0 would be
    // no change and the call would return false.
    beam->SetRightEnd(20);
    EXPECT_TRUE(beam->SetRightEnd(-3));
    EXPECT_EQ(beam->GetRightEnd(), 0);
    world.Manager().NextOperationNumber();
    world.Forget();
    EXPECT_FALSE(beam->SetLeftEnd(127));
    // The comparison comes after the clamp: 300 becomes 127, which is already stored, so no undo
    // step is made.
    EXPECT_FALSE(beam->SetLeftEnd(300)) << "clamped to the stored end";
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    world.track->SetEditable(false);
    EXPECT_FALSE(beam->SetLeftEnd(5));
}

// A line over several notes leaves each stem at least 8 steps and rises or falls by at most 2. For
// tones 30 and 34 with stems up, the right end is 34 + 8 = 42 and the left 42 - 2 = 40. In the
// middle-note case the line from 38 to 40 passes 39 at tick 120, but 36 needs 44, so the whole
// line goes up by 5 to 43 and 45. Grace notes get by with 4 steps, and one chord gets a level
// line.
TEST_F(BeamTest, TheLineFollowsTheNotesWithItsSlopeCapped) {
    struct Case {
        const char* name;
        std::vector<LinkNote::Fields> notes;
        int stem;
        int left, right;
    } cases[] = {
        {"rising, stems up", {{.tick = 0, .tone = 30}, {.tick = 240, .tone = 34}}, 1, 40, 42},
        {"rising, stems down", {{.tick = 0, .tone = 30}, {.tick = 240, .tone = 34}}, 0, 22, 24},
        {"falling, stems up", {{.tick = 0, .tone = 34}, {.tick = 240, .tone = 30}}, 1, 42, 40},
        {"gentle slope kept", {{.tick = 0, .tone = 30}, {.tick = 240, .tone = 31}}, 1, 38, 39},
        {"a middle note lifts the line",
         {{.tick = 0, .tone = 30}, {.tick = 120, .tone = 36}, {.tick = 240, .tone = 32}},
         1,
         43,
         45},
        {"one chord", {{.tick = 0, .tone = 30}, {.tick = 0, .tone = 32}, {.tick = 0, .tone = 35}}, 1, 42, 42},
        {"one short chord",
         {{.tick = 0, .tone = 30, .duration = 30}, {.tick = 0, .tone = 32, .duration = 30}},
         1,
         41,
         41},
        {"one chord, stems down", {{.tick = 0, .tone = 30}, {.tick = 0, .tone = 35}}, 0, 22, 22},
        {"grace notes", {{.tick = 0, .tone = 30, .grace = 1}, {.tick = 240, .tone = 30, .grace = 1}}, 1, 34, 34},
        {"clamped to the top step", {{.tick = 0, .tone = 124}, {.tick = 240, .tone = 126}}, 1, 127, 127},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<LinkNote>> notes;
        for (const auto& fields : c.notes) notes.push_back(world.Note(fields));
        auto beam = MakeBeam(notes, c.stem);
        // Asked for either side, the ends come without a change to the beam.
        EXPECT_EQ(beam->EndsFor(c.stem == 1), std::make_pair(c.left, c.right)) << c.name;
        EXPECT_TRUE(beam->EndsFor(c.stem != 1)) << c.name;
        EXPECT_EQ(std::make_tuple(beam->GetStemDirection(), beam->GetLeftEnd(), beam->GetRightEnd()),
                  std::make_tuple(c.stem, 0, 0))
            << c.name;
        EXPECT_EQ(world.Store().GetUndoCount(), 0) << c.name;
        // Stores in the beam the same ends that EndsFor merely returned. It runs after the checks
        // above because they need the beam still untouched.
        beam->ComputeGeometry();
        EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(c.left, c.right)) << c.name;
    }
    EXPECT_EQ(MakeBeam({}, 1)->EndsFor(true), std::nullopt) << "no notes, no line";
}

TEST_F(BeamTest, ExtremeNotesTakeTheEarliestOfEqualSteps) {
    // The notes b and c share the top step 35; the earlier one, b, has to win.
    auto a = world.Note({.tick = 0, .tone = 30}), b = world.Note({.tick = 120, .tone = 35});
    auto c = world.Note({.tick = 240, .tone = 35}), d = world.Note({.tick = 360, .tone = 28});
    const auto extremes = MakeBeam({a, b, c, d}, 1)->GetExtremeNotes();
    EXPECT_EQ(extremes.first, a);
    EXPECT_EQ(extremes.last, d);
    EXPECT_EQ(extremes.highest, b);
    EXPECT_EQ(extremes.lowest, d);
    EXPECT_EQ(MakeBeam({}, 1)->GetExtremeNotes().first, nullptr);
}

TEST_F(BeamTest, EndsForTickSplitsTheBeamInQuarters) {
    auto beam = MakeBeam({world.Note({.tick = 0}), world.Note({.tick = 400})}, 1);
    // The notes span 400 ticks, so a quarter is 100. Up to and including 100 the answer is 0, at
    // the middle it is 1, and from 300 on it is 2. Ticks beyond the last note are treated as lying
    // on it.
    EXPECT_EQ(beam->EndsForTick(50), 0);
    EXPECT_EQ(beam->EndsForTick(100), 0);
    EXPECT_EQ(beam->EndsForTick(200), 1);
    EXPECT_EQ(beam->EndsForTick(300), 2);
    EXPECT_EQ(beam->EndsForTick(900), 2) << "clamped to the last note";
}

TEST_F(BeamTest, YAtTickInterpolatesBetweenTheEnds) {
    auto beam = MakeBeam({world.Note({.tick = 0}), world.Note({.tick = 400})}, 1);
    beam->SetLeftEnd(40);
    beam->SetRightEnd(44);
    // Each step is 50 units and y grows downwards, so a higher step gives a smaller y. At tick
    // 100, a quarter of the way, the line is at 40 + 1 = 41, which gives 1000 - 2050 = -1050.
    EXPECT_EQ(beam->GetYAtTick(0), 1000 - 50 * 40);
    EXPECT_EQ(beam->GetYAtTick(100), -1050);
    EXPECT_EQ(beam->GetYAtTick(400), 1000 - 50 * 44);
    const auto ends = beam->GetEndPoints(beam->GetLiveNotes().front(), beam->GetLiveNotes().back());
    EXPECT_EQ(std::make_tuple(ends.x1, ends.y1, ends.x2, ends.y2), std::make_tuple(0, -1000, 400, -1200));
}

// The beam's ends are its first and last live notes: notes gone at either end count for nothing.
TEST_F(BeamTest, TheLiveNotesAtEitherEndAreTheBeamsEnds) {
    auto gone = [&](int tick) {
        return std::make_shared<LinkNote>(&world.context, world.song, &world.Manager(), world.track, world.stave,
                                          LinkNote::Fields{.tick = tick});
    };
    auto before = gone(0), after = gone(800);
    auto beam = MakeBeam({before, world.Note({.tick = 100}), world.Note({.tick = 500}), after}, 1);
    auto chordBefore = gone(0), chordAfter = gone(800);
    auto chord = MakeBeam({chordBefore, world.Note({.tick = 240}), world.Note({.tick = 240, .tone = 34}), chordAfter}, 1);
    beam->SetLeftEnd(40);
    beam->SetRightEnd(44);
    // The loop goes over pointers to the four variables, so reset lets go of the notes themselves
    // and not of copies. What is left is 100 to 500 in the beam and two notes at 240 in the chord,
    // which counts as one chord only if the dead notes at 0 and 800 are ignored.
    for (auto* note : {&before, &after, &chordBefore, &chordAfter}) note->reset();
    EXPECT_EQ(beam->GetYAtTick(0), 1000 - 50 * 40) << "clamped to the first live note";
    EXPECT_EQ(beam->GetYAtTick(900), 1000 - 50 * 44) << "clamped to the last live note";
    EXPECT_EQ(beam->EndsForTick(900), 2);
    EXPECT_FALSE(beam->IsOneChord());
    EXPECT_TRUE(chord->IsOneChord());
}

TEST_F(BeamTest, ActivateFlipsTheStemsAsItsOwnOperation) {
    auto beam = MakeBeam({world.Note({.tick = 0}), world.Note({.tick = 240, .tone = 34})}, 2);
    // From direction 2 the first flip goes to 1, and later ones swap 1 and 0. Each flip works out
    // the ends again for the new side. Since each call opens its own operation, the single Undo
    // below takes back the second flip and leaves the first.
    beam->Activate(0, 0, 30);
    EXPECT_EQ(beam->GetStemDirection(), 1);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Beam");
    EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(40, 42));
    beam->Activate(0, 0, 30);
    EXPECT_EQ(beam->GetStemDirection(), 0);
    EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(22, 24));
    world.song->Undo();
    EXPECT_EQ(beam->GetStemDirection(), 1);
}

TEST_F(BeamTest, DraggingAnEndKeepsEveryStemLongEnough) {
    auto first = world.Note({.tick = 0, .tone = 30}), second = world.Note({.tick = 240, .tone = 30});
    auto beam = MakeBeam({first, second}, 1);
    beam->ComputeGeometry();
    ASSERT_EQ(beam->GetLeftEnd(), 38);
    // The operation gets its name when the drag begins, before an end has moved; the drops that
    // follow are recorded under it.
    beam->MoveTo({}, 1020);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Adjust Beam");
    world.notifier.actions.clear();
    // A drop turns the y distance into steps of 50 units, so 100 down is 2 steps. With 1020 as the
    // last argument the left end moves alone, from 38 to 36.
    beam->DropAt({0, 0}, {0, 100}, nullptr, 0, 0, 1020);  // one line spacing down
    EXPECT_EQ(beam->GetLeftEnd(), 36);
    EXPECT_EQ(beam->GetRightEnd(), 38);
    // Another 2 steps would give 34, but the note at 30 needs its line at 36 or above.
    beam->DropAt({0, 0}, {0, 100}, nullptr, 0, 0, 1020);
    EXPECT_EQ(beam->GetLeftEnd(), 36) << "raised back to the shortest stem of 6 steps";
    // With 30 as the last argument both ends move together, here 100 units up: 36 to 38 and 38 to
    // 40.
    beam->DropAt({0, 100}, {0, 0}, nullptr, 0, 0, 30);
    EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(38, 40));
    std::vector<std::shared_ptr<const zt::IPersistable>> told;
    for (const auto& record : world.notifier.actions) told.push_back(record.object);
    // The notes are announced as well as the beam, because their stems reach to the line that
    // moved. Other notices may stand between them, hence a superset and not an exact list.
    EXPECT_THAT(told, ::testing::IsSupersetOf({std::shared_ptr<const zt::IPersistable>(first),
                                               std::shared_ptr<const zt::IPersistable>(beam)}));
}

TEST_F(BeamTest, ANoteDraggedAcrossTheLineStaysBelowIt) {
    auto beam = MakeBeam({world.Note({.tick = 0, .tone = 30}), world.Note({.tick = 400, .tone = 30})}, 1);
    beam->ComputeGeometry();
    // 2000 units are 40 steps, far below the notes. Both ends come back to 30 + 6 = 36, the
    // shortest stem for the two notes.
    beam->DropAt({0, 0}, {0, 2000}, nullptr, 0, 0, 30);  // far down: both ends pushed back up
    EXPECT_EQ(std::make_pair(beam->GetLeftEnd(), beam->GetRightEnd()), std::make_pair(36, 36));
}

TEST_F(BeamTest, ABeamOfOneChordIsNotDragged) {
    auto beam = MakeBeam({world.Note({.tick = 0, .tone = 30}), world.Note({.tick = 0, .tone = 34})}, 1);
    beam->SetLeftEnd(40);
    // Clears the step made by SetLeftEnd, so the count of 0 below shows that neither MoveTo nor
    // DropAt recorded anything.
    world.Forget();
    beam->MoveTo({}, 30);
    beam->DropAt({0, 0}, {0, 200}, nullptr, 0, 0, 30);
    EXPECT_EQ(beam->GetLeftEnd(), 40);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(BeamTest, RestrictToTrackKeepsTheNotesOfThatTrack) {
    auto other = MakeTrackToken();
    auto kept = world.Note({.tick = 0});
    auto gone1 = world.Note({.tick = 120}, other), gone2 = world.Note({.tick = 240}, other);
    auto beam = MakeBeam({kept, gone1, gone2}, 1);
    // Notes of other tracks leave the beam. The result is 8 here, where a single note stays
    // behind, and 0 below, where both notes are on the track and nothing is taken out.
    EXPECT_EQ(beam->RestrictToTrack(world.track, false), 8);
    EXPECT_EQ(kept->GetBeam(), beam) << "the caller removes the beam";
    EXPECT_EQ(gone1->GetBeam(), nullptr);
    EXPECT_EQ(Ticks(*beam), (std::vector<int>{0}));
    auto again = MakeBeam({world.Note({.tick = 0}), world.Note({.tick = 240})}, 1);
    EXPECT_EQ(again->RestrictToTrack(world.track, false), 0);
}

// A beam taken out of its list clears its notes, as a caller that cleared them first did: each
// note leaving it is announced once, a note already out of it not at all, and a note of a
// locked track, which keeps its beam, still once.
TEST_F(BeamTest, NotesLeavingABeamAreAnnouncedOnce) {
    // Counts the Changed notices for exactly this note object. The counts add up until the next
    // MakeBeam clears the notices, so the repeated check for a must still find 1 after the beam
    // has been removed.
    const auto changes = [this](const std::shared_ptr<LinkNote>& note) {
        return std::count_if(world.notifier.actions.begin(), world.notifier.actions.end(), [&note](const auto& record) {
            return record.action == zt::ActionType::Changed && record.object == note;
        });
    };
    auto a = world.Note({.tick = 0}), b = world.Note({.tick = 240});
    auto beam = MakeBeam({a, b}, 1);
    a->ClearBeam();
    EXPECT_EQ(a->GetBeam(), nullptr);
    EXPECT_EQ(changes(a), 1);
    beam->RemoveFromSongList(2);
    EXPECT_EQ(b->GetBeam(), nullptr);
    EXPECT_EQ(changes(a), 1) << "already out of the beam";
    EXPECT_EQ(changes(b), 1);

    auto locked = world.Note({.tick = 480}), other = world.Note({.tick = 720});
    auto kept = MakeBeam({locked, other}, 1);
    world.track->SetEditable(false);
    locked->ClearBeam();
    EXPECT_EQ(locked->GetBeam(), kept);
    EXPECT_EQ(changes(locked), 1);
}

TEST_F(BeamTest, SelectionFollowsTheNotes) {
    auto a = world.Note({.tick = 0}), b = world.Note({.tick = 240});
    auto beam = MakeBeam({a, b}, 1);
    beam->SelectIfMatching({});
    EXPECT_FALSE(beam->IsSelected());
    EXPECT_FALSE(beam->ReleaseAttachments(false));
    a->Select();
    // One selected note out of two is enough to select the beam, but not for ReleaseAttachments,
    // which returns true only after SelectNotes has selected the other one too.
    beam->SelectIfMatching({});
    EXPECT_TRUE(beam->IsSelected());
    EXPECT_FALSE(beam->ReleaseAttachments(false));
    beam->SelectNotes();
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(beam->ReleaseAttachments(false));
}

TEST_F(BeamTest, UndoRestoresNotesAndEnds) {
    auto a = world.Note({.tick = 0, .tone = 30}), b = world.Note({.tick = 240, .tone = 34});
    auto beam = MakeBeam({a, b}, 1);
    beam->ComputeGeometry();
    // Opening the operation after ComputeGeometry keeps the computed ends out of the undo: the
    // left end returns to 40 and not to 0. The removed note and the changed end belong to one
    // operation, so one Undo brings back both.
    world.song->StartNewOperation("Edit");
    beam->RemoveNote(b);
    beam->SetLeftEnd(10);
    EXPECT_EQ(Ticks(*beam), (std::vector<int>{0}));
    world.song->Undo();
    EXPECT_EQ(Ticks(*beam), (std::vector<int>{0, 240}));
    EXPECT_EQ(beam->GetLeftEnd(), 40);
}

TEST_F(BeamTest, FixBeamsErasesBeamsOfFewerThanTwoNotes) {
    auto whole = MakeBeam({world.Note({.tick = 0}), world.Note({.tick = 240})}, 1);
    auto single = MakeBeam({world.Note({.tick = 480})}, 1);
    auto empty = MakeBeam({}, 1);
    // Gives the empty beam an end other than 0, so its log line shows that the stored ends are
    // reported. It comes before Forget, as it makes an undo step of its own.
    empty->SetLeftEnd(38);
    world.Forget();
    LogCapture log;
    auto& extras = *world.song->GetExtrasList();
    EXPECT_EQ(extras.FixBeams(), 2);
    EXPECT_EQ(extras.size(), 1);
    EXPECT_TRUE(extras.Contains(whole));
    EXPECT_TRUE(world.notifier.actions.empty());
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    // Each erased beam logs one line, worded differently for one note and for none. The check does
    // not depend on the order in which the beams are visited.
    EXPECT_THAT(log.Lines(),
                ::testing::UnorderedElementsAre("notelist 496 FixBeams beam id " + std::to_string(single->GetId()) +
                                                    " attached to only one note  pitch left 0 right 0 beat -1",
                                                "notelist 501 FixBeams beam id " + std::to_string(empty->GetId()) +
                                                    " has no attachments  pitch left 38 right 0 beat -1"));
    // A second run finds nothing, as the beam that is left has two notes.
    EXPECT_EQ(extras.FixBeams(), 0);
}

// The load's way: only the beams named are looked at, each found by its id, not by a walk.
TEST_F(BeamTest, EraseBeamsErasesTheBeamsNamedThatAreListed) {
    // This beam has a single note too, so FixBeams would erase it; it stays because it is not
    // among those named.
    auto kept = MakeBeam({world.Note({.tick = 0})}, 1);
    auto single = MakeBeam({world.Note({.tick = 480})}, 1);
    auto unlisted = CreateBeam(world.Services(), world.track, world.stave, 0, 0, 1);
    auto note = world.Note({.tick = 960});
    world.Forget();
    LogCapture log;
    auto& extras = *world.song->GetExtrasList();
    // One entry can be erased; the other two are a beam that was never listed and a note, and both
    // are passed over without a log line. Naming the same three again gives 0, since the erased
    // beam is no longer in the list.
    const std::vector<NoteList::Entry> named{single, unlisted, note};
    EXPECT_EQ(extras.EraseBeams(named), 1);
    EXPECT_EQ(extras.size(), 1);
    EXPECT_TRUE(extras.Contains(kept));
    EXPECT_TRUE(world.notifier.actions.empty());
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    EXPECT_THAT(log.Lines(), ::testing::ElementsAre("notelist 496 FixBeams beam id " + std::to_string(single->GetId()) +
                                                    " attached to only one note  pitch left 0 right 0 beat -1"));
    EXPECT_EQ(extras.EraseBeams(named), 0);
}

TEST_F(BeamTest, DumpWritesTheTick) {
    std::ostringstream out;
    MakeBeam({}, 1)->Dump(out);
    EXPECT_EQ(out.str(), "Beam Beat -1\n");
}

}  // namespace
