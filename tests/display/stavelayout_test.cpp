// The stave furniture of a line: where the shown staves stand, and the display objects of their
// lines, braces, clefs, carried-over key signatures, titles and bar lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/keyrecord.h"
#include "display/ruler.h"
#include "display/stavelayout.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "song/displayobjecttype.h"
#include "song/keysiglist.h"
#include "support/layout_world.h"

using namespace zt::test;

namespace {

using Kind = zt::DisplayObjectType;

constexpr int kS = 100;

class StaveLayoutTest : public ::testing::Test {
protected:
    StaveLayoutTest() : world("Debug { ResizeRulers false }") {}

    std::shared_ptr<Stave> Add(const std::string& title, bool braceAndJoin, bool visible = true) {
        Stave::Layout layout;
        layout.spaceAbove = layout.spaceBelow = 1;
        layout.braceToLast = layout.joinToLast = braceAndJoin;
        auto stave = ::MakeStave(world.Services(), layout, title, 0, visible);
        world.song->GetStaveList()->AppendStave(stave);
        return stave;
    }
    // Four bars to a line at most: 16 bars of 4/4 make four lines.
    void LayOut() {
        world.song->AddToList(CreateEndOfSong(world.Services(), 16 * 960));
        world.builder.ConstructRulers(1, 0);
    }
    std::vector<std::shared_ptr<zt::IDisplayable>> Of(const zt::DisplayObjectList& objects,
                                                      const std::shared_ptr<Stave>& stave, int kind) const {
        std::vector<std::shared_ptr<zt::IDisplayable>> found;
        for (const auto& object : objects) {
            if (object->GetMusicObject() == stave && object->GetKind() == kind) found.push_back(object);
        }
        return found;
    }
    // The stave's middle line on the line, where the page's layout put it.
    static int Middle(const Ruler& line, const Stave& stave) {
        return line.GetTop() + line.GetStaveOffset(stave).value_or(0) + kS * (stave.GetSpaceAbove() + 2);
    }
    zt::DisplayObjectList Furniture(std::size_t line) {
        return ComputeStavesInRuler(world.context, world.Lines().GetLines().at(line), measurer);
    }

    LayoutWorld world;
    TextMeasurer measurer = [](const std::string&) { return zt::geom::Size(500, 100); };
};

// The lower stave is braced and joined to the upper one; a hidden stave between them takes no
// room and keeps its offset.
TEST_F(StaveLayoutTest, StavesStandOneBelowTheOtherAndTheirBarLinesJoin) {
    auto upper = Add("Upper", false);
    auto hidden = Add("Hidden", false, false);
    hidden->SetScreenOffset(1234);
    auto lower = Add("Lower", true);
    // Titles over the staves would ask for room between them.
    world.context.SetStaveTitlePosition(3);
    LayOut();
    const auto& line = *world.Lines().GetLines().at(0);
    const auto objects = Furniture(0);

    // The stored spaces put the staves two spacings apart, where their clefs would meet: the
    // clefs keep four between them.
    EXPECT_EQ(lower->GetScreenOffset() - upper->GetScreenOffset(), 8 * kS) << "right below the clefs' room";
    EXPECT_EQ(hidden->GetScreenOffset(), 1234);
    for (int kind : {Kind::Stave, Kind::StaveClef, Kind::StaveBar}) EXPECT_TRUE(Of(objects, hidden, kind).empty());

    const int cUpper = Middle(line, *upper);
    const int cLower = Middle(line, *lower);
    EXPECT_EQ(cLower - cUpper, 8 * kS);
    const auto upperLines = Of(objects, upper, Kind::Stave);
    ASSERT_EQ(upperLines.size(), 1u);
    const int x = upperLines[0]->GetPosition().x;
    EXPECT_EQ(upperLines[0]->GetPosition(), owl::TPoint(x, cUpper));
    EXPECT_EQ(upperLines[0]->GetRect(), owl::TRect(x, cUpper - 250, line.TickToX(line.GetEndTick(), 1), cUpper + 250));

    const auto clefs = Of(objects, lower, Kind::StaveClef);
    ASSERT_EQ(clefs.size(), 1u);
    EXPECT_EQ(clefs[0]->GetPosition(), owl::TPoint(x + kS, cLower + 2 * kS)) << "on the bottom line, a spacing in";

    const auto braces = Of(objects, lower, Kind::StaveBrace);
    ASSERT_EQ(braces.size(), 1u) << "only the braced stave that has a stave above";
    EXPECT_TRUE(Of(objects, upper, Kind::StaveBrace).empty());
    EXPECT_EQ(braces[0]->GetRect(), owl::TRect(x - 2 * kS, cLower - 4 * kS - 8 * kS, x + kS, cLower + 4 * kS));

    // Every bar line of the joined stave reaches up to the top line of the stave above.
    const auto upperBars = Of(objects, upper, Kind::StaveBar);
    const auto lowerBars = Of(objects, lower, Kind::StaveBar);
    ASSERT_EQ(upperBars.size(), lowerBars.size());
    ASSERT_GE(upperBars.size(), 2u);
    for (std::size_t i = 0; i < upperBars.size(); ++i) {
        EXPECT_EQ(upperBars[i]->GetRect().top, cUpper - 2 * kS);
        EXPECT_EQ(lowerBars[i]->GetRect().top, cUpper - 2 * kS);
        EXPECT_EQ(lowerBars[i]->GetRect().bottom, cLower + 2 * kS);
        EXPECT_EQ(upperBars[i]->GetIndex(), line.GetStartTick() + static_cast<int>(i) * 960) << "the bar's tick";
    }
    EXPECT_EQ(upperBars.back()->GetIndex(), line.GetEndTick());
    EXPECT_TRUE(Of(objects, lower, Kind::BarNumber).empty()) << "numbers above the first stave only";
}

TEST_F(StaveLayoutTest, OnlyTheOpeningBarLineOfAnUnjoinedStaveReachesUp) {
    Add("Upper", false);
    Stave::Layout layout;
    layout.spaceAbove = layout.spaceBelow = 1;
    auto lower = world.AddStave("Lower", layout);
    world.context.SetStaveTitlePosition(3);
    LayOut();
    const int cLower = Middle(*world.Lines().GetLines().at(0), *lower);
    const auto bars = Of(Furniture(0), lower, Kind::StaveBar);
    ASSERT_GE(bars.size(), 2u);
    EXPECT_EQ(bars[0]->GetRect().top, cLower - 2 * kS - 8 * kS);
    EXPECT_EQ(bars[1]->GetRect().top, cLower - 2 * kS);
}

// Titles on the song's first line only; a key signature set before a line shows again at its
// start, one set at the start shows itself; a clef change opens the lines after it.
TEST_F(StaveLayoutTest, TitlesKeySignaturesAndClefsAtTheLineStarts) {
    auto stave = Add("Solo", false);
    auto& keys = *world.song->GetKeySigList();
    keys.Attach(CreateKeySig(world.Services(), stave, 0, KeyRecord{2, 0, 0}));
    LayOut();
    ASSERT_GE(world.Lines().GetLines().size(), 3u);
    const int secondStart = world.Lines().GetLines().at(1)->GetStartTick();
    keys.Attach(CreateClef(world.Services(), stave, secondStart, 1));

    const auto first = Furniture(0);
    EXPECT_EQ(Of(first, stave, Kind::StaveTitle).size(), 1u);
    EXPECT_TRUE(Of(first, nullptr, Kind::SupRegion).empty());
    EXPECT_EQ(Of(first, stave, Kind::StaveClef).size(), 1u);

    const auto second = Furniture(1);
    EXPECT_TRUE(Of(second, stave, Kind::StaveTitle).empty());
    EXPECT_EQ(Of(second, stave, 2102).size(), 1u) << "the bass clef in force at the line's start";
    int carried = 0;
    for (const auto& object : second) {
        if (object->GetKind() != Kind::SupRegion) continue;
        ++carried;
        EXPECT_EQ(object->GetIndex(), secondStart);
    }
    EXPECT_EQ(carried, 1);
}

// A title stands five spacings above or below the middle line, a spacing in from the stave's
// start, whatever the room above the stave; a tall one moves out just clear of the clef's box,
// never onto it. Left titles end before the stave starts.
TEST_F(StaveLayoutTest, TitlesKeepClearOfTheirOwnClef) {
    auto stave = Add("Solo", false);
    LayOut();
    const int c = Middle(*world.Lines().GetLines().at(0), *stave);
    struct Case {
        int position;
        int cy;
        int expectedY;
    };
    for (const auto& [position, cy, expectedY] :
         {Case{0, 100, c - 5 * kS}, Case{0, 300, c - 4 * kS - 150}, Case{1, 100, c + 5 * kS},
          Case{1, 301, c + 4 * kS + 150}, Case{2, 300, c}}) {
        SCOPED_TRACE(testing::Message() << "position " << position << ", height " << cy);
        world.context.SetStaveTitlePosition(position);
        measurer = [cy](const std::string&) { return zt::geom::Size(500, cy); };
        const auto objects = Furniture(0);
        const auto titles = Of(objects, stave, Kind::StaveTitle);
        const auto clefs = Of(objects, stave, Kind::StaveClef);
        ASSERT_EQ(titles.size(), 1u);
        ASSERT_EQ(clefs.size(), 1u);
        const owl::TRect title = titles[0]->GetRect();
        const owl::TRect clef = clefs[0]->GetRect();
        EXPECT_EQ(titles[0]->GetPosition().y, expectedY);
        if (position == 2) {
            EXPECT_LE(title.right, clef.left);
            continue;
        }
        EXPECT_EQ(titles[0]->GetPosition().x, clef.left + kS);
        EXPECT_TRUE(title.bottom <= clef.top || title.top >= clef.bottom)
            << "title " << title.top << ".." << title.bottom << ", clef " << clef.top << ".." << clef.bottom;
    }
}

TEST_F(StaveLayoutTest, BarNumbersNeverStandAtTheLinesEnd) {
    auto stave = Add("Solo", false);
    LayOut();
    const auto& line = *world.Lines().GetLines().at(0);
    const auto numbers = Of(Furniture(0), stave, Kind::BarNumber);
    const auto bars = Of(Furniture(0), stave, Kind::StaveBar);
    ASSERT_EQ(numbers.size() + 1, bars.size()) << "every bar is numbered by default, at its opening bar line";
    for (const auto& number : numbers) EXPECT_NE(number->GetIndex(), line.GetEndTick());
}

}  // namespace
