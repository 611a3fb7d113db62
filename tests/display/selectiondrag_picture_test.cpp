// The outlines of a dragged selection over a laid-out page: drawn inverting where the notes
// would land, and gone again, pixel for pixel, when the same outlines are drawn a second
// time. Written to pictures/selection_drag_outline.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "platform/gdi/clientdc.h"
#include "support/score_window.h"

namespace zt::test {
namespace {

TEST(SelectionDragPicture, OutlinesShowWhereTheNotesLandAndASecondDrawingRemovesThem) {
    ScoreWindow score;
    auto stave = score.AddStave("Piano");
    std::vector<std::shared_ptr<Note>> notes;
    for (int bar = 0; bar < 6; ++bar) {
        for (int beat = 0; beat < 4; ++beat)
            notes.push_back(score.AddNote(stave, bar * 960 + beat * 240, 31 + (bar + beat) % 7));
    }
    score.EndAt(6 * 960);
    score.Show(1200, 500, 12);
    // The second bar's four notes are dragged a bar on and two spaces up.
    for (int i = 4; i < 8; ++i) notes[i]->Select();
    const auto grabbed = score.WholeEntryOf(notes[4]);
    ASSERT_NE(grabbed, nullptr);
    const owl::TPoint press = grabbed->GetPosition();
    const int tick = notes[4]->GetTick() + 960;
    const int space = score.context.GetWidth();
    const owl::TPoint current{press.x + score.window->TickToX(tick, 1) - score.window->TickToX(notes[4]->GetTick(), 1),
                              press.y - 2 * space};
    const auto pitch = static_cast<std::int16_t>(notes[4]->GetTone() + 4);
    const auto drag = [&] {
        owl::TClientDC dc(*score.window);
        score.window->SetWorld(dc);
        score.window->GetDisplayList()->DragSelectedObjects(dc, press, current, stave, tick, pitch, grabbed);
    };
    const auto before = score.Pixels();

    drag();
    const auto shown = score.Pixels();
    score.Save("selection_drag_outline");
    const auto changed = std::inner_product(before.begin(), before.end(), shown.begin(), 0, std::plus<>(),
                                            [](owl::TColor a, owl::TColor b) { return a == b ? 0 : 1; });
    // Four dotted boxes of a head's width and a space's height: at 12 pixels a space, more than
    // four times two sides' worth of dots.
    EXPECT_GT(changed, 4 * 12);
    // The grabbed note's box: a head wide and a space high about the point where it lands, the
    // leftmost of the changes.
    const int width = score.window->GetClientRect().Width();
    const owl::TPoint landing = score.ToClient({score.window->TickToX(tick, 1), current.y});
    int left = width;
    int inBox = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == before[i]) continue;
        const int x = static_cast<int>(i % width);
        const int y = static_cast<int>(i / width);
        left = std::min(left, x);
        if (std::abs(x - landing.x) <= 9 && std::abs(y - landing.y) <= 7) ++inBox;
    }
    EXPECT_NEAR(left, landing.x - 8, 1);
    EXPECT_GE(inBox, 8);

    drag();
    EXPECT_EQ(score.Pixels(), before) << "the second drawing takes the outlines away";
}

}  // namespace
}  // namespace zt::test
