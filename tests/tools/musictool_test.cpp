// The shared tool base through the real page window: the user cursor (a note over a saved
// copy of the screen, with ledger lines drawn inverting) leaves the page exactly as it found
// it when it goes, after a zoom and a scroll too.
#include <gtest/gtest.h>

#include <memory>

#include "core/musictooltype.h"
#include "notes/note.h"
#include "platform/kit/cursor.h"
#include "platform/kit/scroller.h"
#include "support/tool_page.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

// A tool that shows its object under the mouse as the placing tools do.
class ProbeTool : public MusicToolBase {
public:
    ProbeTool(IContext* context, INotifier* notifier, int type) : MusicToolBase(context, notifier), m_type(type) {}

    int GetType() const override { return m_type; }
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned) override {
        if (m_dragObject) ShowUserCursor(dc, x, y);
        return true;
    }
    bool IsDragging() const override { return false; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl> object) override {
        m_dragObject = std::move(object);
        MakeDisplayObject();
        RefreshUserCursor();
    }
    void OnEscapeKey() override {}
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override {}
    using MusicToolBase::LoadCursorById;

private:
    int m_type;
};

class ToolFramework : public ToolPage {
protected:
    ToolFramework() {
        world.context.SetMusicToolFactory([](IContext* context, INotifier* notifier, int type) {
            return type >= 1 && type <= 10 ? std::make_shared<ProbeTool>(context, notifier, type) : nullptr;
        });
    }
    std::shared_ptr<ProbeTool> Tool() const {
        return std::dynamic_pointer_cast<ProbeTool>(world.context.GetMusicTool());
    }
    // The note tool carrying a crotchet.
    void HoldNote() {
        world.context.SetMusicTool(2);
        Tool()->SetDragObject(CreatePaletteNote(world.Services(), 240, 1, 1, 1, 1));
    }
    // A page point at the bar's second beat, so many stave spacings above the middle line.
    owl::TPoint SpacesAboveMiddle(int spaces) {
        const int x = FirstLine()->TickToX(240, 1);
        return {x, MiddleLineY() - spaces * Spacing()};
    }
};

// The note held three spaces above the stave's top line: three ledger lines, drawn inverting
// around the note; into the stave they go. Taking the cursor away leaves every pixel of the
// page as it was. Written to pictures/user_cursor_ledger_lines.png.
TEST_F(ToolFramework, ANoteAboveTheStaveShowsItsLedgerLinesAndLeavesThePageAsItWas) {
    Show(600, 480);
    // Large enough to look at the lines.
    world.context.SetZoom(2 * kZoom);
    Repaint();
    HoldNote();
    const owl::TBitmap before = Shown();
    const auto tool = Tool();

    struct LedgerCase {
        int spacesAboveMiddle;
        int ledgerLines;
    };
    // The top line lies two spaces above the middle one; below it the count turns negative.
    const LedgerCase cases[] = {{5, 3}, {4, 2}, {1, 0}, {-5, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacesAboveMiddle);
        const owl::TPoint at = SpacesAboveMiddle(c.spacesAboveMiddle);
        MoveTo(at.x, at.y);
        ASSERT_TRUE(tool->IsActive());
        EXPECT_EQ(tool->GetLedgerCount(), c.ledgerLines);
        EXPECT_EQ(tool->GetTick(), 240);
        EXPECT_FALSE(Shown() == before) << "the note shows";
        if (c.spacesAboveMiddle == 5) SavePicture(Shown(), "user_cursor_ledger_lines");
    }

    // Three lines above, where the pixels of one ledger line lie.
    const owl::TPoint high = SpacesAboveMiddle(5);
    MoveTo(high.x, high.y);
    const owl::TPoint lineLeft = ClientOf(high.x - Spacing() + Spacing() / 4, MiddleLineY() - 3 * Spacing());
    EXPECT_NE(Shown().GetPixel(lineLeft.x, lineLeft.y), before.GetPixel(lineLeft.x, lineLeft.y))
        << "the first ledger line crosses the paper left of the head";
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        tool->EraseUserCursor(dc);
    }
    EXPECT_FALSE(tool->IsActive());
    EXPECT_TRUE(Shown() == before) << "the page as it was, to the pixel";
}

// The saved copy of the screen was made for the old zoom; the larger note must not leave
// pieces of itself behind.
TEST_F(ToolFramework, AfterAZoomTheNoteIsStillTakenAwayWhole) {
    Show(600, 480);
    HoldNote();
    world.context.SetZoom(3 * kZoom);
    Repaint();
    window->Scroller->ScrollTo(300, 300);
    Repaint();
    const owl::TBitmap before = Shown();
    const owl::TPoint at = SpacesAboveMiddle(3);
    MoveTo(at.x, at.y);
    ASSERT_TRUE(Tool()->IsActive());
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        Tool()->EraseUserCursor(dc);
    }
    EXPECT_TRUE(Shown() == before);
}

TEST_F(ToolFramework, AScrollTakesTheCursorAwayAndTheNextMoveBringsItBack) {
    Show();
    HoldNote();
    const owl::TPoint at = SpacesAboveMiddle(4);
    MoveTo(at.x, at.y);
    ASSERT_TRUE(Tool()->IsActive());
    window->EvMouseWheel(0, -120, owl::TPoint(0, 0));
    EXPECT_FALSE(Tool()->IsActive());
    const owl::TBitmap scrolled = Shown();
    MoveTo(at.x, at.y);
    EXPECT_TRUE(Tool()->IsActive());
    Repaint();
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        Tool()->EraseUserCursor(dc);
    }
    EXPECT_TRUE(Shown() == scrolled) << "nothing of the old cursor was left behind by the scroll";
}

TEST_F(ToolFramework, ChoosingTheCurrentToolAgainKeepsItAndAnotherToolMakesANewOne) {
    Show();
    world.context.SetMusicTool(2);
    const auto note = Tool();
    world.context.SetMusicTool(2);
    EXPECT_EQ(Tool(), note);
    world.context.SetMusicTool(1);
    EXPECT_NE(Tool(), note);
    EXPECT_EQ(MusicToolTypeToName(Tool()->GetType()), "Pointer");
}

// The base loads the cross; the tools' own shapes are the program's cursor resources.
TEST_F(ToolFramework, TheBaseShowsTheCrossAndEveryToolCursorResourceExists) {
    Show();
    world.context.SetMusicTool(2);
    EXPECT_EQ(Tool()->GetCursor(), owl::LoadCursor(owl::IDC_CROSS));
    for (int id : {1000, 1001, 1002, 1004, 1005, 1006, 1007, 1008}) {
        Tool()->LoadCursorById(id);
        EXPECT_NE(Tool()->GetCursor(), nullptr) << id;
        EXPECT_NE(Tool()->GetCursor(), owl::LoadCursor(owl::IDC_CROSS)) << id;
    }
}

// Feedback may draw over the keyboard marker's cross: the guard puts a hidden marker back when
// it goes, and leaves a shown one alone (drawing it again would take it away).
TEST_F(ToolFramework, TheMarkerGuardShowsAHiddenMarkerOnceAndLeavesAShownOne) {
    Show();
    window->SetMarkerPoint(SpacesAboveMiddle(0));
    const owl::TBitmap without = Shown();
    { MusicToolBase::KeyboardMarkerGuard guard(&world.context); }
    EXPECT_TRUE(window->IsMarkerShown());
    const owl::TBitmap with = Shown();
    EXPECT_FALSE(with == without);
    { MusicToolBase::KeyboardMarkerGuard guard(&world.context); }
    EXPECT_TRUE(Shown() == with);
}

}  // namespace
}  // namespace zt::test
