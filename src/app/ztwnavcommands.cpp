// Moving through the pages of the score, the keyboard marker's arrow keys, redrawing the page,
// and the tool bar's two layout scales: the ruler's division factor and the stave width.
#include <algorithm>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/divisionfactor.h"
#include "core/isong.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/rulerlist.h"
#include "display/pagewindow.h"
#include "platform/kit/scroller.h"

namespace {

constexpr int kWidthStep = 10;
constexpr int kMinWidthPercent = 50;
constexpr int kMaxWidthPercent = 200;

}  // namespace

void CZTBaseWnd::RegisterNavCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kGotoStart, [this] { CmGotoStart(); });
    command(kGotoEnd, [this] { CmGotoEnd(); });
    command(kPageUp, [this] { CmPageUp(); });
    command(kPageDown, [this] { CmPageDown(); });
    command(kPreviousPage, [this] { CmPreviousPage(); });
    command(kNextPage, [this] { CmNextPage(); });
    command(kLeft, [this] { CmLeft(); });
    command(kRight, [this] { CmRight(); });
    command(kUp, [this] { CmUp(); });
    command(kDown, [this] { CmDown(); });
    command(kDoubleDivisionFactor, [this] { CmDoubleDivisionFactor(); });
    command(kHalveDivisionFactor, [this] { CmHalveDivisionFactor(); });
    command(kNarrower, [this] { CmNarrower(); });
    command(kWider, [this] { CmWider(); });
    command(kRedraw, [this] { CmRedraw(); });
    command(kRefresh, [this] { CmRefresh(); });
}

// ---------------------------------------------------------------- pages

void CZTBaseWnd::RedrawPage(bool linesLaidOut) {
    if (auto* list = GetDisplayList()) {
        // Lines laid out just now stay unless a change since the last paint asks for more.
        if (linesLaidOut)
            list->RedrawPage();
        else
            list->SetNeedsRebuild(true);
    }
    if (m_pageWindow) m_pageWindow->Invalidate(false);
}

bool CZTBaseWnd::TakeFoundPageLines() {
    // Finding the page laid it out, in the walk along the pages that looked for it or for the
    // song's end: its paint draws those lines instead of building them again.
    return m_pageWindow && m_pageWindow->TakeBuiltLines(m_context->GetPageCount());
}

void CZTBaseWnd::ShowPageNumber(int page) {
    bool laidOut = false;
    if (auto* table = m_context->GetBarLayoutTable()) {
        table->LayoutPages(page);
        laidOut = TakeFoundPageLines();
        // Laying out leaves the page's last line current; the ruler shows its first, as the
        // page does at the top.
        if (auto* lines = m_context->GetPageLayout()) {
            lines->SelectRulerAtTick(table->GetPageRange(m_context->GetPageCount()).startTick);
        }
    }
    RedrawPage(laidOut);
}

int CZTBaseWnd::LastSongPage() const {
    const auto song = m_context->GetSong();
    const int end = song ? song->GetSongEndTime() : -1;
    auto* table = m_context->GetBarLayoutTable();
    if (end == -1 || !table) return 1;
    // Finding the page lays pages out, but leaves the page shown as it was.
    return std::max(table->FindPage(end), 1);
}

bool CZTBaseWnd::SongEndsBy(int page) const {
    const auto song = m_context->GetSong();
    const int end = song ? song->GetSongEndTime() : -1;
    auto* table = m_context->GetBarLayoutTable();
    if (end == -1 || !table) return true;
    // The walk goes one page past: the end is found a page after the page that holds it.
    // Stopping there keeps it from laying out the rest of the song, as after Auto Layout.
    const int limit = page + 1;
    const int last = table->FindPage(end, limit);
    if (last == -1) return limit >= PageTable::kPageLimit;
    return std::max(last, 1) <= page;
}

namespace {

void ScrollToTop(PageWindow& page) {
    if (page.Scroller) page.Scroller->ScrollTo(page.Scroller->XPos, 0);
}

void ScrollToBottom(PageWindow& page) {
    if (page.Scroller) page.Scroller->ScrollTo(page.Scroller->XPos, page.Scroller->YRange);
}

}  // namespace

void CZTBaseWnd::CmGotoStart() {
    if (!m_pageWindow) return;
    auto* table = m_context->GetBarLayoutTable();
    if (table && m_context->GetPageCount() > 1) table->LayoutPages(1);
    const bool laidOut = TakeFoundPageLines();
    ScrollToTop(*m_pageWindow);
    RedrawPage(laidOut);
}

void CZTBaseWnd::CmGotoEnd() {
    if (!m_pageWindow) return;
    const int last = LastSongPage();
    if (auto* table = m_context->GetBarLayoutTable()) table->LayoutPages(last);
    const bool laidOut = TakeFoundPageLines();
    ScrollToBottom(*m_pageWindow);
    RedrawPage(laidOut);
}

void CZTBaseWnd::CmPageUp() {
    if (!m_pageWindow) return;
    if (m_pageWindow->PgUp()) {
        m_pageWindow->Invalidate(false);
        return;
    }
    if (m_context->GetPageCount() < 2) return;
    ScrollToBottom(*m_pageWindow);
    CmPreviousPage();
}

void CZTBaseWnd::CmPageDown() {
    if (!m_pageWindow) return;
    if (m_pageWindow->PgDn()) {
        m_pageWindow->Invalidate(false);
        return;
    }
    // Page Down stops at the song's end, after the pages of its last bars' other staves;
    // Next Page does not stop there.
    const auto* table = m_context->GetBarLayoutTable();
    if (!table || m_context->GetPageCount() >= table->LastPageOfCycle(LastSongPage())) return;
    ScrollToTop(*m_pageWindow);
    CmNextPage();
}

void CZTBaseWnd::CmPreviousPage() {
    const int page = m_context->GetPageCount();
    if (page <= 1) return;
    ShowPageNumber(page - 1);
}

void CZTBaseWnd::CmNextPage() {
    const auto* table = m_context->GetBarLayoutTable();
    const int page = m_context->GetPageCount();
    // Past the song's end up to the page limit; a longer song's pages all.
    if (!table || (page >= table->GetMaxPages() && SongEndsBy(page))) return;
    ShowPageNumber(page + 1);
}

// ---------------------------------------------------------------- the keyboard marker

void CZTBaseWnd::CmLeft() {
    if (m_pageWindow) m_pageWindow->Left();
}

void CZTBaseWnd::CmRight() {
    if (m_pageWindow) m_pageWindow->Right();
}

void CZTBaseWnd::CmUp() {
    if (m_pageWindow) m_pageWindow->Up();
}

void CZTBaseWnd::CmDown() {
    if (m_pageWindow) m_pageWindow->Down();
}

// ---------------------------------------------------------------- layout scales

// The context announces a changed factor, and the page and rulers redraw on that.
void CZTBaseWnd::CmDoubleDivisionFactor() {
    m_context->SetDivisionFactor(std::min(m_context->GetDivisionFactor() * 2.0, zt::kLargestDivisionFactor));
}

void CZTBaseWnd::CmHalveDivisionFactor() {
    m_context->SetDivisionFactor(std::max(m_context->GetDivisionFactor() * 0.5, zt::kSmallestDivisionFactor));
}

void CZTBaseWnd::CmNarrower() {
    const int width = m_context->GetStaveSize() - kWidthStep;
    if (width < kMinWidthPercent) return;
    m_context->SetStaveSize(width);
    // The width is kept in the song file.
    MarkSongChanged();
    RedrawPage();
}

void CZTBaseWnd::CmWider() {
    const int width = m_context->GetStaveSize() + kWidthStep;
    if (width > kMaxWidthPercent) return;
    m_context->SetStaveSize(width);
    MarkSongChanged();
    RedrawPage();
}

// ---------------------------------------------------------------- redrawing

void CZTBaseWnd::CmRedraw() {
    if (m_pageWindow) m_pageWindow->Invalidate(true);
}

void CZTBaseWnd::CmRefresh() {
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(true);
}
