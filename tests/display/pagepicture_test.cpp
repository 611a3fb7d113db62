// One page of a small song as the page window paints it: the page's lines as the layout builds
// them, each drawn as its staves' five lines with bar lines at the bar marks and ticks at the
// divisions above the first stave. Written to page_of_lines.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/keyrecord.h"
#include "display/ipagecontents.h"
#include "display/pagewindow.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/timesig.h"
#include "page_window_fixture.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "song/keysiglist.h"
#include "support/canvas.h"
#include "support/layout_world.h"

namespace zt::test {
namespace {

// The lines of the page; the staves stand in their rooms one below the other.
class LinesContents : public IPageContents {
public:
    LinesContents(IContext& context, PageWindow& window, RulerBuilder& builder)
        : m_context(context), m_window(window), m_builder(builder) {}

    bool IsRebuildNeeded() const override { return m_rebuild; }
    void LayOutPage(owl::TDC&, int page) override {
        m_context.GetPageLayout()->Clear();
        m_builder.ConstructRulers(page, m_context.GetBarLayoutTable()->GetPageRange(page).startTick);
        m_rebuild = false;
    }
    void DrawPage(owl::TDC& dc, const owl::TRect&) override {
        for (const auto& line : m_context.GetPageLayout()->GetLines()) DrawLine(dc, *line);
    }

private:
    void DrawLine(owl::TDC& dc, const Ruler& line) {
        const int s = m_context.GetWidth();
        const auto& marks = line.GetMarks();
        if (marks.empty()) return;
        const owl::TBrush black(owl::TColor::Black);
        int room = line.GetTop();
        int firstTop = -1;
        int lastBottom = 0;
        for (const auto& stave : *m_context.GetSong()->GetStaveList()) {
            const int top = room + s * stave->GetSpaceAbove();
            room += s * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
            if (firstTop < 0) firstTop = top;
            lastBottom = top + 4 * s;
            for (int k = 0; k < 5; ++k) {
                dc.FillRect(owl::TRect(marks.front().x, top + k * s, marks.back().x, top + k * s + 14), black);
            }
        }
        for (const auto& mark : marks) {
            if (mark.kind == MarkType::Bar) m_window.DrawBarLine(dc, mark.x, firstTop, lastBottom, 20);
            if (mark.kind == MarkType::Division) dc.FillRect(owl::TRect(mark.x, firstTop - 60, mark.x + 14, firstTop - 20), black);
            if (mark.kind == MarkType::TimeSig || mark.kind == MarkType::KeySig) {
                dc.FillRect(owl::TRect(mark.x - 40, firstTop + s, mark.x + 40, firstTop + 3 * s), black);
            }
        }
    }

    IContext& m_context;
    PageWindow& m_window;
    RulerBuilder& m_builder;
    bool m_rebuild = true;
};

class PagePicture : public PageWindowFixture {
protected:
    PagePicture() {
        world.context.SetPageLayout(std::make_shared<RulerList>(&world.context));
        world.context.SetBarLayoutTable(std::make_shared<PageTable>(&world.context));
    }
    ~PagePicture() override {
        world.context.SetBarLayoutTable(nullptr);
        world.context.SetPageLayout(nullptr);
    }

    RulerBuilder builder{&world.context, {}};
};

TEST_F(PagePicture, OnePageOfASmallSong) {
    Stave::Layout layout;
    layout.spaceAbove = layout.spaceBelow = 2;
    for (const char* title : {"Flute", "Violin", "Cello"}) {
        world.song->GetStaveList()->AppendStave(
            ::MakeStave(&world.context, world.song, &world.notifier, &world.Manager(), layout, title, 0));
    }
    const auto first = world.song->GetStaveList()->GetStaves().front();
    world.song->GetKeySigList()->Attach(
        CreateKeySig(&world.context, world.song, &world.notifier, &world.Manager(), first, 0, KeyRecord{2, 0, 0}));
    world.song->AddToList(CreateTimeSig(&world.context, world.song, &world.notifier, &world.Manager(), 4 * 960, 3, 4, false));
    world.song->AddToList(CreateEndOfSong(&world.context, world.song, &world.notifier, &world.Manager(), 4 * 960 + 12 * 720));

    LinesContents contents(world.context, *window, builder);
    window->SetPageContents(&contents);
    world.context.SetPageCount(1);
    ShowWithClient(794, 1123);
    world.context.SetZoom(1.0);
    window->Invalidate(true);
    window->UpdateWindow();
    owl::TDialogTester::Pump();

    const auto& lines = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back()->GetEndTick(), 4 * 960 + 12 * 720) << "the whole song on the page";

    const owl::TRect client = window->GetClientRect();
    Canvas copy(client.Width(), client.Height());
    owl::TClientDC dc(*window);
    copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
    EXPECT_TRUE(copy.Bitmap().SaveAsPng((std::filesystem::current_path() / "page_of_lines.png").string()));
}

}  // namespace
}  // namespace zt::test
