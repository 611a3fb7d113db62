// The time base: ticks, bars and beats under the time signatures in force, and the lookups
// of global objects that the page layout reads.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "notation/endofsong.h"
#include "notation/marker.h"
#include "notation/pad.h"
#include "notation/scaleregion.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "song/playrangemarkers.h"
#include "support/message_boxes.h"
#include "support/song_world.h"

namespace zt::test {
namespace {

constexpr int kC = 240;  // ticks per crotchet

class TimeBaseTest : public ::testing::Test {
protected:
    explicit TimeBaseTest(const std::string& settings = "") : world(settings) {}

    GlobalList& Globals() { return *world.song->GetGlobalList(); }
    void AddTimeSig(int tick, int numerator, int denominator) {
        world.song->AddToList(CreateTimeSig(world.Services(), tick, numerator, denominator, false));
    }
    std::shared_ptr<EndOfSong> AddEnd(int tick) {
        auto mark = CreateEndOfSong(world.Services(), tick);
        world.song->AddToList(mark);
        return mark;
    }
    void AddMarker(int tick, unsigned code) {
        // Stored markers sit in the global list like any global object.
        Globals().Attach(CreateMarker(world.Services(), tick, code));
    }

    SongWorld world;
};

struct Conversion {
    int tick;
    int bar;
};

TEST_F(TimeBaseTest, WithoutTimeSignaturesBarsAreFourCrotchets) {
    for (const auto& [tick, bar] :
         {Conversion{-50, 0}, Conversion{0, 0}, Conversion{959, 0}, Conversion{960, 1}, Conversion{2880, 3}}) {
        EXPECT_EQ(Globals().TimeToBar(tick, kC), bar) << tick;
    }
    EXPECT_EQ(Globals().BarToTime(3, kC), 2880);
    EXPECT_EQ(Globals().BarToTime(0, kC), 0);
    EXPECT_EQ(Globals().BarToTime(-2, kC), 0);
    const BarBeatTick position = Globals().TimeToPosition(1250, kC);
    EXPECT_EQ(position.bar, 1);
    EXPECT_EQ(position.beat, 1);
    EXPECT_EQ(position.tick, 50);
    EXPECT_FALSE(position.relative);
}

TEST_F(TimeBaseTest, AChangeInsideABarTakesEffectAtTheNextBarLine) {
    AddTimeSig(0, 4, 4);
    AddTimeSig(1000, 3, 4);
    for (const auto& [tick, bar] :
         {Conversion{1500, 1}, Conversion{1919, 1}, Conversion{1920, 2}, Conversion{2639, 2}, Conversion{2640, 3}}) {
        EXPECT_EQ(Globals().TimeToBar(tick, kC), bar) << tick;
        EXPECT_EQ(Globals().BarToTime(bar, kC) <= tick, true) << tick;
    }
    EXPECT_EQ(Globals().BarToTime(2, kC), 1920);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2640);
    // The 3/4 is already in force although bar 1 is still counted as 960 ticks.
    EXPECT_EQ(Globals().GetBarLengthAt(1500, kC), 720);
    EXPECT_EQ(Globals().GetBarLengthAt(999, kC), 960);
}

TEST_F(TimeBaseTest, TwoChangesBeforeOneBarLineBothTakeEffectThereAndTheLaterRules) {
    AddTimeSig(0, 4, 4);
    AddTimeSig(1000, 3, 4);
    AddTimeSig(1500, 2, 4);
    EXPECT_EQ(Globals().TimeToBar(1920, kC), 2);
    EXPECT_EQ(Globals().TimeToBar(2399, kC), 2);
    EXPECT_EQ(Globals().TimeToBar(2400, kC), 3);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2400);
    EXPECT_EQ(Globals().BarToTime(4, kC), 2880);
}

// The bar arithmetic keeps the time signatures at hand between questions: each change of the
// list or of a signature's tick or fields must show in the next answer.
TEST_F(TimeBaseTest, BarsFollowEachChangeOfTheTimeSignatures) {
    ASSERT_EQ(Globals().BarToTime(3, kC), 2880);
    auto waltz = CreateTimeSig(world.Services(), 960, 3, 4, false);
    world.song->AddToList(waltz);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2400);
    EXPECT_EQ(Globals().GetTimeSigAt(1000), waltz);
    EXPECT_EQ(Globals().GetBeatLengthAt(1000, kC), 240);

    waltz->SetNumerator(2);
    EXPECT_EQ(Globals().BarToTime(3, kC), 1920);
    EXPECT_EQ(Globals().TimeToBar(1920, kC), 3);
    waltz->SetDenominator(8);
    EXPECT_EQ(Globals().GetBarLengthAt(1000, kC), 240);
    EXPECT_EQ(Globals().GetBeatLengthAt(1000, kC), 120);

    waltz->SetTick(1920);
    EXPECT_EQ(Globals().GetTimeSigAt(1000), nullptr);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2880 + 240 - 960);

    ASSERT_EQ(Globals().Detach(waltz, 1), 1);
    EXPECT_EQ(Globals().GetTimeSigAt(2000), nullptr);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2880);
}

TEST_F(TimeBaseTest, PositionsCountBeatsOfTheTimeSignatureInForce) {
    AddTimeSig(0, 6, 8);
    const BarBeatTick position = Globals().TimeToPosition(500, kC);
    EXPECT_EQ(position.bar, 0);
    EXPECT_EQ(position.beat, 4);
    EXPECT_EQ(position.tick, 20);
    EXPECT_EQ(Globals().PositionToTime(position, kC), 500);
    // A beat past the end of the bar lands later rather than being refused.
    EXPECT_EQ(Globals().PositionToTime({0, 7, 0, false}, kC), 840);
    EXPECT_EQ(Globals().GetBeatLengthAt(0, kC), 120);
}

TEST_F(TimeBaseTest, DamagedTimeSignaturesCountAsTheDefaultInsteadOfDividingByZero) {
    AddTimeSig(0, 3, 0);
    AddTimeSig(960, 0, 4);
    AddTimeSig(1920, 5, -8);
    EXPECT_EQ(Globals().GetBarLengthAt(0, kC), 960);
    EXPECT_EQ(Globals().GetBeatLengthAt(1000, kC), 240);
    EXPECT_EQ(Globals().TimeToBar(2880, kC), 3);
    EXPECT_EQ(Globals().BarToTime(3, kC), 2880);
    const BarBeatTick position = Globals().TimeToPosition(2000, kC);
    EXPECT_EQ(position.bar, 2);
    EXPECT_EQ(position.beat, 0);
    EXPECT_EQ(position.tick, 80);
    // A song without ticks per crotchet still answers.
    EXPECT_GE(Globals().GetBarLengthAt(0, 0), 1);
    EXPECT_GE(Globals().TimeToBar(100, 0), 0);
}

// A hold answers from a table made at its start; every answer must be the walk's own, on
// signatures in order and out of it, inside bars, damaged, and before the song's start (whose
// keys sort last in the list).
struct Signature {
    int tick;
    int numerator;
    int denominator;
};

struct HeldCase {
    const char* name;
    std::vector<Signature> signatures;
};

const HeldCase kHeldCases[] = {
    {"None", {}},
    {"InOrder", {{0, 4, 4}, {1920, 3, 4}, {3360, 6, 8}, {5000, 5, 4}}},
    {"FirstAfterTheStart", {{960, 3, 4}, {2880, 2, 2}}},
    {"SeveralBeforeOneBarLine", {{0, 4, 4}, {1000, 3, 4}, {1500, 2, 4}, {1700, 1, 8}, {1710, 7, 8}}},
    {"ShortBarsThenALateChangeInsideOne", {{0, 1, 16}, {2000, 9, 8}, {2001, 3, 4}}},
    // The second counts back from the bar line the first waits for: bars run backwards.
    {"ShortBarsFromAChangeInsideALongBar", {{100, 1, 16}, {200, 3, 4}, {2000, 2, 4}}},
    {"BeforeTheStart", {{-500, 3, 4}, {1920, 2, 4}, {-4000, 1, 8}}},
    {"TwoAtOneTick", {{0, 3, 4}, {1440, 2, 4}, {1440, 5, 8}}},
    {"Damaged", {{0, 3, 0}, {960, 0, 4}, {1920, 5, -8}}},
};

class MeterHoldTest : public TimeBaseTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    // Every answer of the bar arithmetic over a stretch of ticks and bars, as one text.
    std::string Answers() {
        std::ostringstream out;
        for (int tick = -5000; tick <= 12000; tick += 37) {
            const auto timeSig = Globals().GetTimeSigAt(tick);
            out << tick << ":" << Globals().TimeToBar(tick, kC) << "," << Globals().GetBarLengthAt(tick, kC) << ","
                << Globals().GetBeatLengthAt(tick, kC) << "," << (timeSig ? timeSig->GetTick() : -1) << " ";
        }
        for (int bar = -3; bar <= 40; ++bar) out << bar << ">" << Globals().BarToTime(bar, kC) << " ";
        return out.str();
    }
};

TEST_P(MeterHoldTest, AnswersAsTheWalkAlongTheSignaturesDoes) {
    for (const auto& [tick, numerator, denominator] : GetParam().signatures)
        Globals().Attach(CreateTimeSig(world.Services(), tick, numerator, denominator, false));
    const std::string walked = Answers();
    const int otherCrotchet = Globals().BarToTime(7, 2 * kC);
    {
        const GlobalList::MeterHold hold(Globals(), kC);
        EXPECT_EQ(Answers(), walked);
        // Other ticks per crotchet are answered by the walk.
        EXPECT_EQ(Globals().BarToTime(7, 2 * kC), otherCrotchet);
    }
    EXPECT_EQ(Answers(), walked);
}

INSTANTIATE_TEST_SUITE_P(Signatures, MeterHoldTest, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeBaseTest, AfterAHoldChangesShowAgainAndAHoldWithinAHoldKeepsTheFirst) {
    auto waltz = CreateTimeSig(world.Services(), 0, 3, 4, false);
    world.song->AddToList(waltz);
    {
        const GlobalList::MeterHold hold(Globals(), kC);
        { const GlobalList::MeterHold inner(Globals(), kC); }
        // Changing a signature while held breaks the hold's rule; the answers stay the table's.
        waltz->SetNumerator(2);
        EXPECT_EQ(Globals().BarToTime(2, kC), 1440);
    }
    EXPECT_EQ(Globals().BarToTime(2, kC), 960);
}

class DefaultTimeSigTest : public TimeBaseTest {
protected:
    DefaultTimeSigTest() : TimeBaseTest("Defaults { TimeSig { Numerator 3 Denominator 0 } }") {}
};

TEST_F(DefaultTimeSigTest, ADefaultDenominatorOfZeroCountsAsFour) {
    EXPECT_EQ(Globals().GetBarLengthAt(0, kC), 720);
    EXPECT_EQ(Globals().GetBeatLengthAt(0, kC), 240);
    EXPECT_EQ(Globals().TimeToBar(1440, kC), 2);
}

TEST_F(TimeBaseTest, NextTimeSignatureInfoGivesWidthAndCompoundAfterTheTick) {
    AddTimeSig(0, 3, 4);
    AddTimeSig(960, 12, 8);
    const TimeSigInfo twelveEight = Globals().GetNextTimeSigInfo(0);
    EXPECT_TRUE(twelveEight.valid);
    EXPECT_EQ(twelveEight.tick, 960);
    EXPECT_EQ(twelveEight.width, 4 * world.context.GetWidth());
    EXPECT_TRUE(twelveEight.compound);
    const TimeSigInfo threeFour = Globals().GetNextTimeSigInfo(-1);
    EXPECT_EQ(threeFour.width, 2 * world.context.GetWidth());
    EXPECT_FALSE(threeFour.compound);
    const TimeSigInfo none = Globals().GetNextTimeSigInfo(960);
    EXPECT_FALSE(none.valid);
    EXPECT_EQ(none.tick, 0);
    EXPECT_EQ(none.width, 0);
}

TEST_F(TimeBaseTest, OnlyAnEndOfSongMarkInTheEndOfSongModeEndsTheSong) {
    EXPECT_EQ(Globals().GetEndOfSongTime(), -1);
    auto ignored = AddEnd(3000);
    ignored->SetEndOfSong(false);
    ignored->SetIgnore(true);
    auto partEnd = AddEnd(4000);
    partEnd->SetEndOfSong(false);
    partEnd->SetEndOfPart(true);
    EXPECT_EQ(Globals().GetEndOfSongTime(), -1);
    AddEnd(2000);
    EXPECT_EQ(Globals().GetEndOfSongTime(), 2000);

    // Lines break at "End of Part" or "Ignore"; "End of Song" alone ends the song, not a line.
    const EndMarkInfo songEnd = Globals().GetNextEndOfSong(1999);
    EXPECT_TRUE(songEnd.found);
    EXPECT_EQ(songEnd.tick, 2000);
    EXPECT_FALSE(songEnd.endsLine);
    const EndMarkInfo next = Globals().GetNextEndOfSong(2000);
    EXPECT_EQ(next.tick, 3000);
    EXPECT_TRUE(next.endsLine) << "Ignore";
    EXPECT_TRUE(Globals().GetNextEndOfSong(3000).endsLine) << "End of Part";
    EXPECT_FALSE(Globals().GetNextEndOfSong(4000).found);
}

TEST_F(TimeBaseTest, ScaleRegionsAndPadsReportTheirLayoutValues) {
    world.context.SetStaveSize(33);
    auto relative = CreateScaleRegion(world.Services(), {}, 480, 150, true, 1);
    auto plain = CreateScaleRegion(world.Services(), {}, 960, 70, false, 2);
    world.song->AddToList(relative);
    world.song->AddToList(plain);
    world.song->AddToList(CreatePad(world.Services(), 600, 3));

    const ScaleRegionInfo at = Globals().GetScaleRegionAt(700);
    EXPECT_TRUE(at.found);
    EXPECT_EQ(at.tick, 480);
    EXPECT_EQ(at.extent, 1);
    EXPECT_EQ(at.value, 50);  // 150 x 33 / 100 = 49.5, halves away from zero
    const ScaleRegionInfo next = Globals().GetNextScaleRegion(480);
    EXPECT_EQ(next.tick, 960);
    EXPECT_EQ(next.value, 70);
    const ScaleRegionInfo none = Globals().GetScaleRegionAt(479);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.value, 1);

    const PadInfo pad = Globals().GetNextPad(0);
    EXPECT_TRUE(pad.found);
    EXPECT_EQ(pad.tick, 600);
    EXPECT_EQ(pad.width, 150);  // 3 x 100 x 0.5
    EXPECT_FALSE(Globals().GetNextPad(600).found);
    EXPECT_EQ(Globals().GetNextPad(600).width, 1);
}

// The lookups start from the keys that the tick can have: every tick around the objects, and
// ticks before the first, give what a walk over the whole list gives.
TEST_F(TimeBaseTest, LookupsAroundEachObjectFindTheNearestOfTheirKind) {
    const int padTicks[] = {0, 1, 239, 240, 960, 961};
    const int timeSigTicks[] = {0, 240, 241, 1920};
    for (int tick : padTicks) world.song->AddToList(CreatePad(world.Services(), tick, 2));
    for (int tick : timeSigTicks) AddTimeSig(tick, 3, 4);
    for (int tick = -3; tick <= 2000; ++tick) {
        int nextPad = -1;
        for (int each : padTicks) {
            if (each > tick) {
                nextPad = each;
                break;
            }
        }
        const PadInfo pad = Globals().GetNextPad(tick);
        EXPECT_EQ(pad.found ? pad.tick : -1, nextPad) << tick;
        int inForce = -1;
        for (int each : timeSigTicks) {
            if (each <= tick) inForce = each;
        }
        const auto timeSig = Globals().GetTimeSigAt(tick);
        EXPECT_EQ(timeSig ? timeSig->GetTick() : -1, inForce) << tick;
    }
}

TEST_F(TimeBaseTest, StoredMarkersSetThePlayRangeAndTheLastOfAKindWins) {
    PlayRangeMarkers& range = *world.song->GetPlayRangeMarkers();
    range.SetRecordTo(5000);
    AddMarker(480, kPlayFromMarker);
    AddMarker(960, kPlayToMarker);
    AddMarker(100, kRecordFromMarker);
    AddMarker(200, kRecordFromMarker);
    Globals().ApplyPlayRangeMarkers();
    EXPECT_EQ(range.GetPlayFrom(), 480);
    EXPECT_EQ(range.GetPlayTo(), 960);
    EXPECT_EQ(range.GetRecordFrom(), 200);
    EXPECT_EQ(range.GetRecordTo(), 5000) << "no stored Record To: the one the user set stays";
}

// The palette and the record strip set the range markers without storing any: applying the
// stored ones must not take the user's range away.
TEST_F(TimeBaseTest, WithoutStoredMarkersTheRangeStaysWhereTheUserSetIt) {
    PlayRangeMarkers& range = *world.song->GetPlayRangeMarkers();
    range.SetPlayFrom(300);
    range.SetPlayTo(900);
    world.notifier.actions.clear();
    Globals().ApplyPlayRangeMarkers();
    EXPECT_EQ(range.GetPlayFrom(), 300);
    EXPECT_EQ(range.GetPlayTo(), 900);
    EXPECT_EQ(range.GetRecordFrom(), 0);
    EXPECT_EQ(range.GetRecordTo(), 0);
    EXPECT_TRUE(world.notifier.actions.empty()) << "nothing moved, nothing announced";
}

class MarkerDebugTest : public TimeBaseTest {
protected:
    MarkerDebugTest() : TimeBaseTest("Debug { SetDeletedMarkerToZero true }") {}
};

TEST_F(MarkerDebugTest, TheDebugSettingShowsEachStoredMarker) {
    MessageBoxRecorder boxes;
    AddMarker(480, kPlayFromMarker);
    AddMarker(20, 99);
    Globals().ApplyPlayRangeMarkers();
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, " setting to 20");
    EXPECT_EQ(boxes.Shown()[1].text, "Play From setting to 480");
    EXPECT_EQ(boxes.Shown()[1].caption, "debug");
}

}  // namespace
}  // namespace zt::test
