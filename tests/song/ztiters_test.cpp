// Event grabbers: what each one hands out, in which order, within which range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "song/stave.h"
#include "song/track.h"
#include "song/ztiters.h"
#include "support/stave_world.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Each test gets a fresh fixture, so the note list and the selection start empty. The world is
// declared first because the tracks and staves are made from it. One track is hidden in SetUp,
// which lets a test tell visibility filtering apart from the other filters.
class GrabberTest : public ::testing::Test {
protected:
    StaveWorld world;
    std::shared_ptr<Track> shown = world.Listed("Shown");
    std::shared_ptr<Track> hidden = world.Listed("Hidden");
    std::shared_ptr<Stave> upper = world.ListedStave("Upper");
    std::shared_ptr<Stave> lower = world.ListedStave("Lower");
    const NoteList& Notes() { return *world.model.song->GetNoteList(); }

    void SetUp() override { hidden->SetHidden(true); }

    // An event (or, with midi false, a non-MIDI object) in the note list; the value names it.
    std::shared_ptr<TestObject> Add(int value, int tick, std::shared_ptr<Track> track,
                                    std::shared_ptr<Stave> stave = nullptr, bool midi = true) {
        auto object = world.model.Make({.tick = tick, .value = value, .stave = stave, .track = track, .midi = midi});
        world.model.song->GetNoteList()->Attach(object);
        return object;
    }
    // The values handed out until the grabber gives empty.
    static std::vector<int> Drain(TrackListEventGrabber& grabber, int from, int to) {
        // Draining uses the grabber up, since GrabNext takes what it returns; a test that wants a
        // second range makes a new grabber. The cast holds because the tests put only TestObject
        // instances in the note list.
        std::vector<int> values;
        while (auto event = grabber.GrabNext(from, to))
            values.push_back(std::static_pointer_cast<TestObject>(event)->GetValue());
        return values;
    }
};

TEST_F(GrabberTest, EmptySourcesGiveNothing) {
    TrackListEventGrabber all(Notes());
    EXPECT_EQ(all.GetEvent(0, 0), nullptr);
    EXPECT_EQ(all.GrabNext(0, 0), nullptr);
    CSelLstGetEvents selection(Notes(), *world.model.song->GetSelectList());
    EXPECT_EQ(selection.GetStartTick(), 0);
    EXPECT_EQ(selection.GetEvent(0, 0), nullptr);
}

TEST_F(GrabberTest, AllTracksGiveTheVisibleTracksEventsByTick) {
    // Attached out of tick order on purpose. By tick the candidates are 1 (100), 9 (150), 2 and 8
    // (200) and 3 (300); 9 falls out for its hidden track and 8 for not being MIDI, which leaves
    // 1, 2, 3.
    Add(3, 300, shown);
    Add(1, 100, shown);
    Add(9, 150, hidden);
    Add(8, 200, shown, nullptr, false);  // not a MIDI note or event
    Add(2, 200, shown);
    TrackListEventGrabber all(Notes());
    EXPECT_THAT(Drain(all, 0, 0), ElementsAre(1, 2, 3));
}

TEST_F(GrabberTest, ABoundedRangeEndsAtItsFirstEventAtOrPastTheEnd) {
    for (int tick : {50, 100, 200, 300, 400}) Add(tick, tick, shown);
    TrackListEventGrabber bounded(Notes());
    // The start is inclusive and the end exclusive: 50 lies before the range, 100 is taken, and
    // 300 equals the end and stops the run.
    EXPECT_THAT(Drain(bounded, 100, 300), ElementsAre(100, 200));
    EXPECT_EQ(bounded.GrabNext(100, 300), nullptr) << "the event at the end was passed over for good";
    TrackListEventGrabber open(Notes());
    EXPECT_THAT(Drain(open, 100, 100), ElementsAre(100, 200, 300, 400)) << "to <= from has no upper bound";
}

TEST_F(GrabberTest, GetEventLooksWithoutTaking) {
    Add(1, 10, shown);
    Add(2, 20, shown);
    TrackListEventGrabber all(Notes());
    // Looking twice must give the same pointer, and the following GrabNext must still hand out
    // that very event before moving on to the second.
    auto first = all.GetEvent(0, 0);
    EXPECT_EQ(all.GetEvent(0, 0), first);
    EXPECT_EQ(all.GrabNext(0, 0), first);
    EXPECT_EQ(std::static_pointer_cast<TestObject>(all.GrabNext(0, 0))->GetValue(), 2);
    EXPECT_EQ(all.GetEvent(0, 0), nullptr);
}

TEST_F(GrabberTest, TheTrackGrabberPlaysItsTrackEvenWhenHidden) {
    Add(1, 10, shown);
    Add(2, 20, hidden);
    Add(3, 30, hidden);
    CTrkLstGetEventsOnTrack onTrack(Notes(), hidden);
    EXPECT_THAT(Drain(onTrack, 0, 0), ElementsAre(2, 3));
}

TEST_F(GrabberTest, TheStaveGrabberTakesVisibleTracksOnItsStave) {
    Add(1, 10, shown, upper);
    // Value 2 fails on the stave alone and value 3 on the hidden track alone, so each condition is
    // tested by itself.
    Add(2, 20, shown, lower);
    Add(3, 30, hidden, upper);
    Add(4, 40, shown, upper);
    CTrkLstGetEventsOnStave onStave(Notes(), upper);
    EXPECT_THAT(Drain(onStave, 0, 0), ElementsAre(1, 4));
}

TEST_F(GrabberTest, TheSelectionGrabberFollowsTheSelectionOrderAndIgnoresTheRange) {
    auto late = Add(1, 500, hidden);
    auto early = Add(2, 100, shown);
    // Not MIDI, so it is not handed out, yet its tick of 50 is the lowest in the selection and
    // still sets the start tick.
    auto text = Add(3, 50, shown, nullptr, false);
    auto& selection = *world.model.song->GetSelectList();
    // A track and a stave can be selected too; the grabber has to pass over them.
    selection.Add(shown, true);
    selection.Add(upper, true);
    selection.Add(late, true);
    selection.Add(text, true);
    selection.Add(early, true);
    // Ticks 500 and 100 both lie outside 200 to 300, so getting 1 and 2 there as well shows that
    // the range is ignored, and 1 coming first shows that ticks do not sort the result.
    for (const auto& range : {std::pair{0, 0}, std::pair{200, 300}}) {
        CSelLstGetEvents grabber(Notes(), selection);
        EXPECT_EQ(grabber.GetStartTick(), 50);
        EXPECT_THAT(Drain(grabber, range.first, range.second), ElementsAre(1, 2));
    }
}

}  // namespace
