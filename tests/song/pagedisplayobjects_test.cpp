// What the lists and tracks put on the page: the display objects of their objects up to the
// page's end, on shown staves of the current line, track by track.
#include <gtest/gtest.h>

#include "song/displayobject.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/page_view.h"
#include "support/song_world.h"

namespace zt::test {
namespace pagedisplayobjects_test {

// One display object whose index is the object's tick.
class Shown : public TestObject {
public:
    using TestObject::TestObject;
    DisplayObjectList CreateDisplayObjects() override {
        // The tick goes in as the display object's index, so a test can tell from GetIndex() which
        // model object a result came from.
        return {CreateDisplayObject({}, {}, GetSelf(), 2, nullptr, GetTick())};
    }
};

// A line with no geometry: both conversions return 0, since these tests check which objects are
// chosen and not where they are drawn. Its first and last staves bound what counts as lying on the
// line.
class StavesLine : public IPageLine {
public:
    std::shared_ptr<Stave> first, last;
    int TickToX(int, int) const override { return 0; }
    int DisplayPitchToY(const std::shared_ptr<Stave>&, int, int) const override { return 0; }
    std::shared_ptr<Stave> GetFirstStave() const override { return first; }
    std::shared_ptr<Stave> GetLastStave() const override { return last; }
};

class PageOfOneLine : public TestPageView {
public:
    std::shared_ptr<StavesLine> line = std::make_shared<StavesLine>();
    // The end belongs to the page: with 1000 an object at tick 1000 is shown and one at 1001 is
    // not.
    int pageEnd = 1000;
    std::shared_ptr<IPageLine> GetCurrentLine() const override { return line; }
    PageTickRange GetPageTickRange() const override { return {0, pageEnd}; }
};

// Two tracks, A and B, and three staves, S0 to S2. The current line runs from S0 to S1, so an
// object on S2 lies below it.
class PageDisplayObjects : public ::testing::Test {
protected:
    PageDisplayObjects() {
        world.context.SetPageView(&page);
        for (const char* name : {"A", "B"}) {
            auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, name, 1, 0,
                                   "Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
            world.song->GetTrackList()->AddTrack(track);
            tracks.push_back(track);
        }
        for (int i = 0; i < 3; ++i) {
            auto stave = MakeStave(world.Services(), {}, "S" + std::to_string(i), i);
            world.song->GetStaveList()->AppendStave(stave);
            staves.push_back(stave);
        }
        page.line->first = staves[0];
        page.line->last = staves[1];
    }
    // The context holds a plain pointer to the page member. Members are destroyed in reverse
    // order, page before world, so the pointer is taken back here while both still exist.
    ~PageDisplayObjects() override { world.context.SetPageView(nullptr); }

    // Track and stave are indexes into the fixture's vectors, and a negative stave leaves the
    // object without one. The list type picks the song list: the tests find type 1 among the
    // notes, while type 2 comes after the notes of its track.
    void Add(int tick, int track, int stave, int listType = 1) {
        TestObject::Fields fields;
        fields.context = &world.context;
        fields.tick = tick;
        fields.listType = listType;
        fields.track = tracks.at(track);
        if (stave >= 0) fields.stave = staves.at(stave);
        auto object = std::make_shared<Shown>(world.song, &world.notifier, &world.Manager(), fields);
        object->AddToSongList(0);
    }
    // Keeps the order of the input, so the comparisons check sequence as well as content.
    static std::vector<int> Ticks(const DisplayObjectList& objects) {
        std::vector<int> ticks;
        for (const auto& object : objects) ticks.push_back(object->GetIndex());
        return ticks;
    }

    SongWorld world;
    PageOfOneLine page;
    std::vector<std::shared_ptr<Track>> tracks;
    std::vector<std::shared_ptr<Stave>> staves;
};

TEST_F(PageDisplayObjects, TheNoteListGivesWhatLiesOnShownStavesOfTheLineUpToThePagesEnd) {
    Add(10, 0, 0);
    Add(20, 1, 1);
    Add(30, 0, -1);   // no stave: always
    Add(40, 0, 2);    // a stave below the line
    Add(1000, 0, 0);  // the page's end tick still counts
    Add(1001, 0, 0);
    staves[1]->SetHidden(true);
    const auto* notes = world.song->GetNoteList();
    // A null track asks for both tracks. Tick 20 drops out because its stave is hidden, 40 because
    // S2 is below the line, and 1001 because it is past the end.
    EXPECT_EQ(Ticks(notes->GetPageDisplayObjects(nullptr)), (std::vector<int>{10, 30, 1000}));
    staves[1]->SetHidden(false);
    EXPECT_EQ(Ticks(notes->GetPageDisplayObjects(tracks[1])), (std::vector<int>{20}));
    // Both ends of the range count: 10 lies before 15, while 30 sits exactly on the upper end and
    // is kept.
    EXPECT_EQ(Ticks(notes->GetDisplayObjectsInRange(nullptr, 15, 30)), (std::vector<int>{20, 30}));

    page.line = nullptr;
    EXPECT_TRUE(notes->GetPageDisplayObjects(nullptr).empty()) << "no current line, nothing";
}

TEST_F(PageDisplayObjects, OneWalkSharesTheLinesEntriesOutByTrackInListOrder) {
    Add(10, 1, 0);
    Add(20, 0, 0);
    Add(30, 1, -1);
    Add(40, 0, 2);  // a stave below the line
    Add(50, 0, 1);
    Add(60, 1, 0);
    const auto ticks = [](const std::vector<std::shared_ptr<MusicObjectImpl>>& objects) {
        std::vector<int> ticks;
        for (const auto& object : objects) ticks.push_back(object->GetTick());
        return ticks;
    };
    // Asked for in the reverse of the order they were added, to show that the shares follow the
    // request and not the track list.
    const std::vector<std::shared_ptr<Track>> asked{tracks[1], tracks[0]};
    const auto shares = world.song->GetNoteList()->EntriesInRangeByTrack(asked, 15, 60);
    ASSERT_EQ(shares.size(), 2u);
    // Track B also holds tick 10, which lies before the range. Tick 30 has no stave and is kept,
    // and 60 sits on the inclusive end.
    EXPECT_EQ(ticks(shares[0]), (std::vector<int>{30, 60}));
    EXPECT_EQ(ticks(shares[1]), (std::vector<int>{20, 50}));
}

TEST_F(PageDisplayObjects, TracksGiveNotesBeforeExtrasAndNothingWhenHidden) {
    Add(50, 0, 0, 2);
    Add(60, 0, 0);
    Add(70, 1, 0);
    Add(80, 1, 0, 2);
    // Tick 60 comes before 50 because the track's notes are given first and its type 2 objects
    // after them. Order by tick holds at most within each group.
    EXPECT_EQ(Ticks(tracks[0]->GetDisplayObjects()), (std::vector<int>{60, 50}));
    EXPECT_EQ(Ticks(world.song->GetTrackList()->GetDisplayObjectsInRange(55, 75)), (std::vector<int>{60, 70}));
    tracks[0]->SetHidden(true);
    EXPECT_TRUE(tracks[0]->GetDisplayObjects().empty());
    // The range covers all four objects, so ticks 50 and 60 are missing only because their track
    // is hidden.
    EXPECT_EQ(Ticks(world.song->GetTrackList()->GetDisplayObjectsInRange(0, 1000)), (std::vector<int>{70, 80}));
}

}  // namespace pagedisplayobjects_test
}  // namespace zt::test
