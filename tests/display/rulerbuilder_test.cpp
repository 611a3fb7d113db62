// Lines built from the song: the marks of bars, divisions and signs, line breaks,
// justification, and the lines after an edit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/appsettings.h"
#include "core/undorecordingpause.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/pad.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/song.h"
#include "support/layout_world.h"

using namespace zt::test;

namespace {

// The marks come back in the line's own order, so [0] and [1] in the tests below are the first and
// second mark of that kind from the left.
std::vector<RulerMark> MarksOf(const Ruler& line, MarkType kind) {
    std::vector<RulerMark> marks;
    std::copy_if(line.GetMarks().begin(), line.GetMarks().end(), std::back_inserter(marks),
                 [kind](const auto& mark) { return mark.kind == kind; });
    return marks;
}

// Each test starts with one stave and an otherwise bare song. The default settings switch
// stretching off, so the x values asserted are the builder's own widths, not widths scaled to the
// stave end. A test that needs stretching derives from StretchedLineTest.
class LineTest : public ::testing::Test {
protected:
    explicit LineTest(const std::string& settings = "Debug { ResizeRulers false }") : world(settings) {
        piano = world.AddStave("Piano");
    }
    void AddTimeSig(int tick, int numerator, int denominator) {
        world.song->AddToList(CreateTimeSig(world.Services(), tick, numerator, denominator, false));
    }
    // The width counts half spacings, each 50 units here: 4 gives 200 units and 40 gives 2000.
    void AddPad(int tick, int width) { world.song->AddToList(CreatePad(world.Services(), tick, width)); }
    // One kind of mark serves both endings. For an end of part the flags are swapped and "Justify
    // System" is cleared before the mark joins the song, so a line ending there keeps its natural
    // width unless a test sets the flag again. The mark is returned so that a test can change or
    // detach it.
    std::shared_ptr<EndOfSong> AddEndOfSong(int tick, bool endOfPart = false) {
        auto mark = CreateEndOfSong(world.Services(), tick);
        if (endOfPart) {
            mark->SetEndOfSong(false);
            mark->SetEndOfPart(true);
            mark->SetJustifySystem(false);
        }
        world.song->AddToList(mark);
        return mark;
    }

    LayoutWorld world;
    std::shared_ptr<Stave> piano;
};

TEST_F(LineTest, FourFourLineWithoutStretching) {
    const auto line = world.Line(0);
    const int xs = LayoutWorld::kStaveStart;
    const auto& marks = line->GetMarks();
    // Guards the indexing below, which reaches marks[7].
    ASSERT_GE(marks.size(), 8u);
    EXPECT_EQ(marks[0], (RulerMark{xs, 0, MarkType::Bar}));
    EXPECT_EQ(marks[1], (RulerMark{xs + 800, 0, MarkType::Division}));
    // Each crotchet division takes 390 units, so the bar's four divisions fill 1560 after the
    // first one at xs + 800.
    EXPECT_EQ(marks[2], (RulerMark{xs + 800 + 390, 240, MarkType::Division}));
    EXPECT_EQ(marks[4], (RulerMark{xs + 800 + 3 * 390, 720, MarkType::Division}));
    // The closing bar line: the last division's space, 195 before the bar, 195 after it.
    EXPECT_EQ(marks[5], (RulerMark{xs + 800 + 4 * 390, 960, MarkType::Pad}));
    EXPECT_EQ(marks[6], (RulerMark{xs + 800 + 4 * 390 + 195, 960, MarkType::Bar}));
    EXPECT_EQ(marks[7], (RulerMark{xs + 800 + 4 * 390 + 390, 960, MarkType::Division}));

    // Three bars fit before the stave end, the later ones 1950 wide; the fourth would overflow
    // and is clipped.
    EXPECT_EQ(line->GetEndTick(), 2880);
    // A later bar is 195 from its bar line to the first division, 4 * 390 for the beats and 195
    // before the closing line, 1950 in all. The last mark is therefore at xs + 2555 + 3900 = xs +
    // 6455.
    EXPECT_EQ(marks.back(), (RulerMark{xs + 800 + 4 * 390 + 195 + 2 * 1950, 2880, MarkType::Bar}));
    EXPECT_EQ(world.Line(2880)->GetStartTick(), 2880);
}

TEST_F(LineTest, TripletsPutMarksEvery160Ticks) {
    world.context.SetUseTriplets(true);
    const auto line = world.Line(0);
    std::vector<RulerMark> beats;
    for (const auto& mark : line->GetMarks()) {
        // The limit of 960 keeps out the first division of the second bar, which would otherwise
        // be counted as a seventh beat.
        if (mark.tick < 960 && (mark.kind == MarkType::Division || mark.kind == MarkType::Triplet)) {
            beats.push_back(mark);
        }
    }
    // Six marks and not eight: the triplet grid replaces the crotchet grid, so nothing stands at
    // 240 or 720. Only 0 and 480 fall on both grids and stay plain divisions; 160, 320, 640 and
    // 800 are triplets.
    ASSERT_EQ(beats.size(), 6u);
    for (std::size_t i = 0; i < beats.size(); ++i) {
        EXPECT_EQ(beats[i].tick, static_cast<int>(i) * 160);
        EXPECT_EQ(beats[i].kind, beats[i].tick % 240 == 0 ? MarkType::Division : MarkType::Triplet) << beats[i].tick;
    }
}

// Clipping normally drops the bar that overflows, but here that would leave the line empty and the
// next line would start at the same tick again. A line therefore keeps at least one bar, 32 * 240
// = 7680 ticks here.
TEST_F(LineTest, ABarLongerThanTheLineStandsAlone) {
    AddTimeSig(0, 32, 4);
    const auto line = world.Line(0);
    EXPECT_EQ(line->GetEndTick(), 32 * 240);
    EXPECT_EQ(MarksOf(*line, MarkType::TimeSig).size(), 1u);
    EXPECT_GT(line->GetMarks().back().x, LayoutWorld::kStaveEnd) << "unstretched, it overflows";
    EXPECT_EQ(world.Line(32 * 240)->GetEndTick(), 2 * 32 * 240) << "the next line holds the next bar";
}

TEST_F(LineTest, TimeSignatureAtTheStartTakesItsRoom) {
    AddTimeSig(0, 3, 4);
    const auto line = world.Line(0);
    const int xs = LayoutWorld::kStaveStart;
    const auto& marks = line->GetMarks();
    EXPECT_EQ(marks[0], (RulerMark{xs, 0, MarkType::Bar}));
    // 4s after the bar, then half the signature's 2s width to its centre.
    EXPECT_EQ(marks[1], (RulerMark{xs + 400 + 100, 0, MarkType::TimeSig}));
    // The signature moves the first division from xs + 800 to xs + 1000.
    EXPECT_EQ(marks[2], (RulerMark{xs + 400 + 200 + 400, 0, MarkType::Division}));
    // Index 0 is the opening bar line, so index 1 closes the first bar, at 3 * 240 ticks.
    EXPECT_EQ(MarksOf(*line, MarkType::Bar)[1].tick, 720);
}

TEST_F(LineTest, APadIsFramedByTwoPadMarks) {
    AddPad(360, 4);  // 4 half spacings: 200 units
    const auto line = world.Line(0);
    std::vector<RulerMark> pads;
    for (const auto& mark : MarksOf(*line, MarkType::Pad)) {
        // Closing bar lines have a Pad mark before them too, so the kind alone does not pick out
        // the pad's frame; the tick does.
        if (mark.tick == 360) pads.push_back(mark);
    }
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[1].x - pads[0].x, 200);
    // The pad at 360 stands halfway between the divisions at 240 and 480, so half of the 390 units
    // is left after it.
    EXPECT_EQ(line->TickToX(480, 10) - pads[1].x, 195) << "the rest of the division after the pad";
}

TEST_F(LineTest, TheEndOfTheSongEndsTheLastLine) {
    AddEndOfSong(1500);
    const auto line = world.Line(0);
    EXPECT_EQ(line->GetEndTick(), 1920) << "the first bar line at or after the end mark";
    EXPECT_EQ(world.Line(1920)->GetEndTick(), 0) << "beyond the end: nothing built";
    auto untouched = std::make_shared<Ruler>(&world.context, nullptr, nullptr);
    // One tick past the closing bar line the builder answers -1 in place of a line.
    EXPECT_EQ(world.builder.ConstructRuler(untouched, 1921, 100, 9000), -1);
}

class StretchedLineTest : public LineTest {
protected:
    StretchedLineTest() : LineTest("") {}
};

TEST_F(StretchedLineTest, JustificationKeepsTheFirstMarkAndLandsTheLastOnTheStaveEnd) {
    const auto line = world.Line(0);
    EXPECT_EQ(line->GetMarks().front().x, LayoutWorld::kStaveStart);
    EXPECT_NEAR(line->GetMarks().back().x, LayoutWorld::kStaveEnd, 1);
    EXPECT_EQ(line->GetMarks().back().kind, MarkType::Bar);

    AddTimeSig(0, 32, 4);
    const auto compressed = world.Line(0);
    // Without stretching this same bar runs past the stave end, so here the scaling works inwards.
    EXPECT_NEAR(compressed->GetMarks().back().x, LayoutWorld::kStaveEnd, 1) << "a long bar is squeezed in";
}

// Justifying keeps the marks at the line's first tick (the opening bar line, the key
// signature, the first division) where they are and moves every later mark away from the
// right-most of them by one factor; lookups of ticks and object positions follow the
// stretched marks.
TEST_F(StretchedLineTest, JustificationKeepsTheSignsAtTheFirstTickAndStretchesTheRest) {
    const auto& stave = piano;
    world.song->GetKeySigList()->Attach(CreateKeySig(world.Services(), stave, 0, KeyRecord{2, 0, 0}));
    // The same song is built twice, first with stretching off, to get the natural positions from
    // which the expected ones are computed.
    world.context.GetAppSettings()->resizeRulers = false;
    const auto plain = world.Line(0);
    world.context.GetAppSettings()->resizeRulers = true;
    // The line is given the stave as its first and last because the object position looked up
    // below is for that stave.
    const auto line = std::make_shared<Ruler>(&world.context, stave, stave);
    world.builder.ConstructRuler(line, 0, LayoutWorld::kStaveStart, LayoutWorld::kStaveEnd);
    // The lookups through the page's line list find only lines that were added to it.
    world.Lines().AddRuler(line);

    const auto& before = plain->GetMarks();
    const auto& after = line->GetMarks();
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(MarksOf(*plain, MarkType::KeySig).size(), 1u);
    // Counts the marks at tick 0. They come first in the line, so before[opening - 1] is the
    // right-most of them and the point from which the rest is scaled.
    std::size_t opening = 0;
    while (opening < before.size() && before[opening].tick == 0) ++opening;
    ASSERT_GE(opening, 3u) << "bar line, key signature and first division at the first tick";
    ASSERT_LT(opening, before.size());
    const int anchor = before[opening - 1].x;
    const double factor =
        static_cast<double>(LayoutWorld::kStaveEnd - anchor) / static_cast<double>(before.back().x - anchor);
    // The line must really grow: a squeezed line follows another rule, which keeps the room after
    // a clef.
    ASSERT_GT(factor, 1.0);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // The distance from the anchor is scaled and rounded, not x itself. With an anchor at 200
        // and a factor of 7/3, a mark at 300 goes to 200 + 233 = 433.
        const int want = i < opening
                             ? before[i].x
                             : anchor + static_cast<int>(std::lround(static_cast<double>(before[i].x - anchor) * factor));
        EXPECT_EQ(after[i].x, want) << "mark " << i << " at tick " << after[i].tick;
    }
    EXPECT_EQ(after.front().x, LayoutWorld::kStaveStart);
    EXPECT_EQ(after.back().x, LayoutWorld::kStaveEnd);

    // A note at the line's first tick stands at the stretched first division.
    const int firstDivision = MarksOf(*line, MarkType::Division)[0].x;
    EXPECT_EQ(world.Lines().TickToX(0, zt::kInterpolatedMark), firstDivision);
    const auto at = world.Lines().GetObjectPosition(0, 35, *stave, true);
    EXPECT_TRUE(at.valid);
    EXPECT_EQ(at.x, firstDivision);
    // Tick 120 is halfway between the divisions at 0 and 240, so it lands in the middle of the
    // stretched gap.
    EXPECT_EQ(
        world.Lines().TickToX(120, zt::kInterpolatedMark),
        firstDivision + static_cast<int>(std::round((MarksOf(*line, MarkType::Division)[1].x - firstDivision) / 2.0)));
}

// "End of Song" ends the song's last line; whether that line is stretched is the setting's
// choice, not the mark's "Justify System", except that a last line of one or two bars keeps
// its own width: stretched across the page, a closing bar would stand wider than a whole line.
TEST_F(StretchedLineTest, TheLastLineIsStretchedOnlyWhenJustifyLastSystemIsOnAndItHoldsThreeBars) {
    const struct Case {
        int mark, end, bars;
    } cases[] = {{500, 960, 1}, {1500, 1920, 2}, {2500, 2880, 3}};
    for (const auto& [at, end, bars] : cases) {
        auto mark = AddEndOfSong(at);
        // Set on purpose, to show that the flag has no say for an end of song.
        mark->SetJustifySystem(true);
        ASSERT_FALSE(world.song->GetGlobalList()->GetNextEndOfSong(0).endsLine);
        world.context.GetAppSettings()->justifyLastSystem = false;
        // With the setting off, this gives the natural width that the short lines must still have
        // once it is on.
        const int natural = world.Line(0)->GetMarks().back().x;
        EXPECT_LT(natural, LayoutWorld::kStaveEnd) << bars << " bars";
        world.context.GetAppSettings()->justifyLastSystem = true;
        const auto line = world.Line(0);
        EXPECT_EQ(line->GetEndTick(), end);
        EXPECT_EQ(line->GetMarks().back().x, bars > 2 ? LayoutWorld::kStaveEnd : natural) << bars << " bars";
        // The mark has to go before the next case, or the line would still end at the earlier
        // tick. Undo recording rests while it is detached.
        const zt::UndoRecordingPause pause(world.context.GetUndoManager());
        world.song->DetachFromList(mark, 0);
    }
}

TEST_F(StretchedLineTest, AnEndOfPartBreaksTheLineAndItsJustifyFlagDecides) {
    AddEndOfSong(1500, true);
    const auto line = world.Line(0);
    EXPECT_EQ(line->GetEndTick(), 1920) << "the first bar line at or after the mark";
    // The natural width of two bars, though stretching is on, because the mark's "Justify System"
    // is off.
    EXPECT_EQ(line->GetMarks().back().x, LayoutWorld::kStaveStart + 800 + 4 * 390 + 195 + 1950);
    // The next line takes three bars of 960 ticks from 1920.
    EXPECT_EQ(world.Line(1920)->GetEndTick(), 4800) << "the song goes on";
}

// Every line of a page takes the same height: the stave's four spacings, and a spacing and a
// half over it for the bar numbers its stored spaces give no room for.
TEST_F(LineTest, APageHoldsTheLinesThatFitAndStoresItsRange) {
    world.context.SetStaveTitlePosition(3);
    world.Table().LayoutPages(1);
    const auto& lines = world.Lines().GetLines();
    ASSERT_FALSE(lines.empty());
    const int height = lines.front()->GetBottom() - lines.front()->GetTop();
    EXPECT_EQ(height, 100 * 4 + 150);
    for (const auto& line : lines) EXPECT_EQ(line->GetBottom() - line->GetTop(), height);
    EXPECT_EQ(lines.front()->GetTop(), 1250);
    EXPECT_LE(lines.back()->GetBottom(), 14850 - 1250);
    // One more line would cross the bottom margin at 13600, so the page is full and not merely
    // within bounds.
    EXPECT_GT(lines.back()->GetBottom() + height, 14850 - 1250);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i]->GetStartTick(), lines[i - 1]->GetEndTick());
    EXPECT_EQ(world.Table().GetPageRange(1), (PageTableEntry{0, lines.back()->GetEndTick()}));
}

// The first line is rebuilt by hand after the edit; RebuildFollowingLines then carries on from its
// new end tick through the other lines of the page.
TEST_F(LineTest, RebuildingAfterAnEditMovesTheFollowingLines) {
    world.Table().LayoutPages(2);
    world.Lines().Clear();
    world.context.SetPageCount(1);
    world.pages.ConstructRulers(1, 0);
    // A copy of the list, taken before the edit, so that the checks below look at the very line
    // objects that stood on the page then.
    const auto lines = world.Lines().GetLines();
    ASSERT_GE(lines.size(), 3u);
    const auto first = lines[0];
    const int oldEnd = world.Table().GetPageRange(1).endTick;

    AddPad(480, 40);  // 2000 units: the first line now holds two bars
    world.builder.ConstructRuler(first, 0, LayoutWorld::kStaveStart, LayoutWorld::kStaveEnd);
    ASSERT_EQ(first->GetEndTick(), 1920);
    std::vector<std::shared_ptr<Ruler>> removed, created;
    world.Lines().RebuildFollowingLines(
        first, world.builder, [&](const auto& line) { removed.push_back(line); },
        [&](const auto& line) { created.push_back(line); });

    EXPECT_EQ(lines[1]->GetStartTick(), 1920);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i]->GetStartTick(), lines[i - 1]->GetEndTick());
    // The first line is the starting point and is not reported; each line after it is.
    EXPECT_EQ(removed.size(), lines.size() - 1);
    // The same objects in the same order: the lines are filled again in place, not replaced by new
    // ones.
    EXPECT_EQ(created, removed);
    // The number of lines stays the same while the pad takes up room, so the page now ends at an
    // earlier tick.
    EXPECT_LT(world.Table().GetPageRange(1).endTick, oldEnd);
    EXPECT_EQ(world.Table().GetPageRange(1).endTick, lines.back()->GetEndTick());
    // Page 2's stored start no longer meets the new end of page 1, so its entry goes back to
    // empty.
    EXPECT_EQ(world.Table().GetPageRange(2), PageTableEntry{}) << "later pages are laid out again when needed";
}

}  // namespace
