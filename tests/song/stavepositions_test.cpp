// Page y to stave and display pitch and back, on the page's current line.
#include <gtest/gtest.h>

#include "song/stave.h"
#include "song/stavelist.h"
#include "support/page_view.h"
#include "support/song_world.h"

namespace zt::test {
namespace stavepositions_test {

// Checks how a stave list converts between a y on the page, a stave and a display pitch. The
// fixture puts a page view into the song's context, the page hands out a line whose top is 1000,
// and positions are counted from that top plus a stave's screen offset. Each test adds staves,
// tells the list which of them form the current line, and then asks for conversions. With s = 100
// one pitch step is 50 high, and a higher pitch has a smaller y.
class LineAt : public IPageLine {
public:
    explicit LineAt(int top) : m_top(top) {}
    int TickToX(int, int) const override { return 0; }
    int DisplayPitchToY(const std::shared_ptr<Stave>&, int, int) const override { return 0; }
    int GetTop() const override { return m_top; }

private:
    int m_top;
};

class PageWithLine : public TestPageView {
public:
    // A test sets this to null to get a page without a current line.
    std::shared_ptr<IPageLine> line;
    std::shared_ptr<IPageLine> GetCurrentLine() const override { return line; }
};

// s = 100, a line top of 1000; staves with 2 spaces above and below, their rooms 800 tall.
class StavePositions : public ::testing::Test {
protected:
    StavePositions() {
        world.context.SetWidth(100);
        world.context.SetPageView(&page);
        page.line = std::make_shared<LineAt>(1000);
    }
    // The page is declared after the world and so is destroyed first; clearing the pointer here
    // keeps the context from holding a dead page.
    ~StavePositions() override { world.context.SetPageView(nullptr); }

    std::shared_ptr<Stave> Add(int staveType, int screenOffset) {
        Stave::Layout layout;
        layout.staveType = staveType;
        layout.spaceAbove = layout.spaceBelow = 2;
        // The size is read before the append, so the first stave is S0, the second S1.
        auto stave =
            MakeStave(zt::ModelServices{&world.context, world.song, &world.notifier, world.context.GetUndoManager()},
                      layout, "S" + std::to_string(Staves().size()), Staves().size());
        stave->SetScreenOffset(screenOffset);
        Staves().AppendStave(stave);
        return stave;
    }
    StaveList& Staves() { return *world.song->GetStaveList(); }

    SongWorld world;
    PageWithLine page;
};

constexpr int kNoShift = 2;     // a stave type whose clef does not move the steps
constexpr int kShiftDown3 = 1;  // one that moves them 3 spacings

TEST_F(StavePositions, PitchesAndYOnAStaveWhoseMiddleLineIs1400) {
    auto stave = Add(kNoShift, 0);
    Staves().SetCurrentLine(stave, stave);
    // The middle line is 1000 + 0 + 2 spaces above + 2 spaces down the stave = 1400, which is
    // pitch 35. Pitch 37 is two steps higher: 1400 - 2 * 50 = 1300.
    for (const auto& [pitch, y] : {std::pair{35, 1400}, {37, 1300}, {34, 1450}, {39, 1200}}) {
        EXPECT_EQ(Staves().DisplayPitchToY({stave, pitch}), y) << pitch;
        EXPECT_EQ(Staves().StavePositionToY({stave, pitch}, 0), y) << pitch;
        EXPECT_EQ(Staves().YToStavePosition(stave, y, 0).displayPitch, pitch) << y;
    }
    // Half a step below the middle line the two conversions round differently.
    EXPECT_EQ(Staves().YToDisplayPitch(stave, 1425).displayPitch, 34);
    EXPECT_EQ(Staves().YToStavePosition(stave, 1425, 0).displayPitch, 35);
    EXPECT_EQ(Staves().GetStaveMiddleLineY(stave), 1400);
}

TEST_F(StavePositions, TheClefShiftMovesTheSteps) {
    auto stave = Add(kShiftDown3, 0);
    Staves().SetCurrentLine(stave, stave);
    // Three spacings are 300, so pitch 35 moves from 1400 to 1100.
    EXPECT_EQ(Staves().StavePositionToY({stave, 35}, 0), 1100);
    EXPECT_EQ(Staves().YToStavePosition(stave, 1100, 0).displayPitch, 35);
    EXPECT_EQ(Staves().DisplayPitchToY({stave, 35}), 1400) << "without the clef";
}

TEST_F(StavePositions, TheHintKeepsItsZoneAndOtherwiseTheNearestStaveWins) {
    auto upper = Add(kNoShift, 0);
    auto lower = Add(kNoShift, 800);
    Staves().SetCurrentLine(upper, lower);
    // 1700 lies in the upper stave's room, 1000 to 1800, yet the hinted lower stave keeps it.
    EXPECT_EQ(Staves().GetStaveAtY(lower, 1700), lower) << "the lower zone starts at 1600";
    EXPECT_EQ(Staves().GetStaveAtY(lower, 1550), upper);
    EXPECT_EQ(Staves().GetStaveAtY(nullptr, 1700), upper) << "no hint: the line's first stave keeps its zone";
    // A y far outside the line still yields a stave, never null.
    EXPECT_EQ(Staves().GetStaveAtY(upper, -5000), upper);
    EXPECT_EQ(Staves().GetStaveAtY(upper, 90000), lower);
}

TEST_F(StavePositions, WithoutACurrentLineThereIsNoStaveAndYIsZero) {
    auto stave = Add(kNoShift, 0);
    Staves().SetCurrentLine(stave, stave);
    page.line = nullptr;
    EXPECT_EQ(Staves().YToStavePosition(stave, 1400, 0).stave, nullptr);
    EXPECT_EQ(Staves().StavePositionToY({stave, 35}, 0), 0);
    EXPECT_EQ(Staves().GetStaveMiddleLineY(stave), 0);
    // -1 + 400 = 399: unlike StavePositionToY, this conversion does not turn to 0 when the line is
    // missing, only when the stave is null.
    EXPECT_EQ(Staves().DisplayPitchToY({stave, 35}), 399) << "computed with a line top of -1";
    EXPECT_EQ(Staves().DisplayPitchToY({nullptr, 35}), 0);
}

}  // namespace stavepositions_test
}  // namespace zt::test
