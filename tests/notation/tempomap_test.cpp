// Ticks to milliseconds and back over the tempo changes of a song, and the finders of the
// key, tempo and time signature in force.

#include <gtest/gtest.h>

#include <memory>

#include "notation/keysig.h"
#include "notation/keysigfinder.h"
#include "notation/tempo.h"
#include "notation/tempofinder.h"
#include "notation/tempomap.h"
#include "notation/timesig.h"
#include "notation/timesigfinder.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/stave.h"
#include "support/log_capture.h"
#include "support/message_boxes.h"
#include "support/song_world.h"

namespace zt::test {
namespace {

// Checks the conversion between ticks and milliseconds and the finders that tell which key, tempo
// or time signature holds at a tick. Each test fills the song's lists through AddTempo and AddKey
// or AddToList, then builds a map or finder over those lists and questions it. Maps and finders
// keep their place between questions, so several tests ask for an earlier tick after a later one.
// The expected times rest on 240 ticks to a beat and a default tempo of 120, which makes a beat
// 500 ms.
class TempoMapTest : public ::testing::Test {
protected:
    explicit TempoMapTest(const std::string& settings = "") : world(settings) {}

    void AddTempo(int tick, std::uint16_t tempo) { world.song->AddToList(CreateTempo(world.Services(), tick, tempo)); }
    std::shared_ptr<KeySig> AddKey(const std::shared_ptr<Stave>& stave, int tick, KeyRecord key) {
        auto keySig = CreateKeySig(world.Services(), stave, tick, key);
        world.song->AddToList(keySig);
        return keySig;
    }
    TempoMap Map(int startOffset = 0) { return TempoMap(&world.context, world.song->GetGlobalList(), startOffset); }

    SongWorld world;
};

TEST_F(TempoMapTest, WithoutTempoChangesTheDefaultTempoHolds) {
    TempoMap map = Map();
    // 480 ticks are two beats of 500 ms each.
    EXPECT_EQ(map.TickToTime(480), 1000);
    EXPECT_EQ(map.TimeToTick(1000), 480);
}

TEST_F(TempoMapTest, ATempoChangeStartsANewSegment) {
    AddTempo(960, 60);
    TempoMap map = Map();
    EXPECT_EQ(map.TickToTime(960), 2000);
    // The first 960 ticks take 2000 ms at 120; the remaining 240 are one beat at 60 and add 1000
    // ms. Backwards, 2500 ms is 500 ms into the second segment, half a beat or 120 ticks after
    // 960.
    EXPECT_EQ(map.TickToTime(1200), 3000);
    EXPECT_EQ(map.TimeToTick(2500), 1080);
    // A question behind the walk answers as a fresh map would.
    EXPECT_EQ(map.TickToTime(480), 1000);
    EXPECT_EQ(map.TimeToTick(1000), 480);
    EXPECT_EQ(Map().TimeToTick(2500), 1080);
}

TEST_F(TempoMapTest, TheLastTempoAtTickZeroReplacesTheDefault) {
    AddTempo(0, 240);
    AddTempo(0, 60);
    // One beat lasts 1000 ms at 60. The first mark's 240 would give 250 ms and the default 500 ms,
    // so the result shows which tempo was taken.
    EXPECT_EQ(Map().TickToTime(240), 1000);
}

TEST_F(TempoMapTest, MillisecondsCountFromTheStartOffset) {
    TempoMap map = Map(480);
    EXPECT_EQ(map.TimeToTick(0), 480);
    // 500 ms is one beat, counted from the offset: 480 + 240 = 720.
    EXPECT_EQ(map.TimeToTick(500), 720);
}

TEST_F(TempoMapTest, QuestionsOutOfRangeWarnAndGiveZero) {
    MessageBoxRecorder boxes;
    TempoMap map = Map();
    EXPECT_EQ(map.TickToTime(-1), 0);
    EXPECT_EQ(map.TimeToTick(-10), 0);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Beat out of range");
    EXPECT_EQ(boxes.Shown()[0].caption, "Convert beat to time");
    EXPECT_EQ(boxes.Shown()[1].text, "Time out of range");
    EXPECT_EQ(boxes.Shown()[1].caption, "Convert time to beat");
}

TEST_F(TempoMapTest, ATempoOfZeroFromADamagedSongCountsAsTheDefault) {
    MessageBoxRecorder boxes;
    AddTempo(960, 0);
    TempoMap map = Map();
    // Six beats at the default give 3000 ms. The zero must be replaced before it is divided by,
    // and without a message box.
    EXPECT_EQ(map.TickToTime(1440), 3000);
    EXPECT_EQ(map.TimeToTick(3000), 1440);
    EXPECT_EQ(boxes.Count(), 0u);
}

// A stave's notes sound in its own key: another stave's signature (a transposing part, a drum
// stave) is no key of theirs.
TEST_F(TempoMapTest, TheKeyFinderGivesTheLastKeyOnItsStaveOrTheDefault) {
    auto upper = MakeStave(world.Services(), {}, "Upper", 0);
    auto lower = MakeStave(world.Services(), {}, "Lower", 1);
    KeySigFinder finder(&world.context, upper, world.song->GetKeySigList());
    EXPECT_FALSE(finder.FindFirst());
    EXPECT_EQ(finder.FindKeySigForBeat(100), (KeyRecord{0, 0, 0}));

    AddKey(upper, 480, {3, 1, 2});
    AddKey(lower, 960, {-2, 0, 0});
    KeySigFinder walker(&world.context, upper, world.song->GetKeySigList());
    // A key holds from its own tick on: tick 479 still has the default, tick 480 the new key.
    EXPECT_EQ(walker.FindKeySigForBeat(479), (KeyRecord{0, 0, 0}));
    EXPECT_EQ(walker.FindKeySigForBeat(480), (KeyRecord{3, 1, 2}));
    EXPECT_EQ(walker.FindKeySigForBeat(5000), (KeyRecord{3, 1, 2}));
    EXPECT_EQ(FindKeySigForBeat(walker, 600), (KeyRecord{3, 1, 2}));  // behind: starts again
    KeySigFinder lowerWalker(&world.context, lower, world.song->GetKeySigList());
    // The upper stave's key at 480 lies before this tick but must not count for the lower stave.
    EXPECT_EQ(lowerWalker.FindKeySigForBeat(959), (KeyRecord{0, 0, 0}));
    EXPECT_EQ(lowerWalker.FindKeySigForBeat(960), (KeyRecord{-2, 0, 0}));
    // Without a stave: the last on any.
    KeySigFinder anyStave(&world.context, nullptr, world.song->GetKeySigList());
    EXPECT_EQ(anyStave.FindKeySigForBeat(5000), (KeyRecord{-2, 0, 0}));
}

TEST_F(TempoMapTest, AFinderAskedForANegativeTickLogsAndShowsTheRange) {
    AddKey(nullptr, 480, {1, 0, 0});
    KeySigFinder finder(&world.context, nullptr, world.song->GetKeySigList());
    MessageBoxRecorder boxes;
    LogCapture log;
    EXPECT_EQ(finder.GetMusicObjectAt(-1), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    // The upper end of the range shown is the tick of the last signature in the list, here 480.
    EXPECT_EQ(boxes.Shown()[0].text, "beat -1 out of range (0 ... 480)");
    EXPECT_EQ(boxes.Shown()[0].caption, "Find keysignature for beat");
    // The number after the file name is part of the compared text, so it must agree with what the
    // finder logs.
    EXPECT_EQ(log.Lines().back(), "ztiters 313 GetMusicObjectAt beat -1 out of range (0 ... 480)");
}

TEST_F(TempoMapTest, TheTempoAndTimeSignatureFindersKnowWhatStandsAtZero) {
    AddTempo(480, 90);
    TempoFinder tempos(&world.context, world.song->GetGlobalList());
    EXPECT_EQ(tempos.GetTempoAt(0), 120);
    EXPECT_EQ(tempos.GetTempoAt(480), 90);
    // FindFirst asks for a mark at tick 0; the one at 480 does not count, and tick 0 falls back to
    // 120.
    EXPECT_FALSE(tempos.FindFirst());
    AddTempo(0, 100);
    EXPECT_TRUE(TempoFinder(&world.context, world.song->GetGlobalList()).FindFirst());

    TimeSigFinder timeSigs(&world.context, world.song->GetGlobalList());
    EXPECT_FALSE(timeSigs.FindFirst());
    world.song->AddToList(CreateTimeSig(world.Services(), 0, 7, 8, false));
    // The same finder, made before the signature was added, must see it now.
    EXPECT_TRUE(timeSigs.FindFirst());
    EXPECT_NE(timeSigs.GetMusicObjectAt(10), nullptr);
}

}  // namespace
}  // namespace zt::test
