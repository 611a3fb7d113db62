#include "display/printout.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/isong.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "platform/gdi/printdc.h"

namespace {

int CurrentLineTick(const zt::IContext& context) {
    const RulerList* lines = context.GetPageLayout();
    const auto current = lines ? lines->GetCurrentRuler() : nullptr;
    return current ? current->GetStartTick() : -1;
}

// Laying other pages out leaves their lines in the list: the lines of the screen's page again,
// with the line that was current (by its start tick, -1: none).
void RestoreScreenLines(zt::IContext& context, int page, int lineTick) {
    PageWindow* window = context.GetPageWindow();
    PageTable* table = context.GetBarLayoutTable();
    RulerList* lines = context.GetPageLayout();
    if (!window || !table || !lines) return;
    lines->Clear();
    window->ConstructRulers(page, table->GetPageRange(page).startTick);
    if (lineTick >= 0) lines->SelectRulerAtTick(lineTick);
}

}  // namespace

namespace zt {

// The screen's lines as a job began, put back after each printed page as they were instead of
// laid out again: a page's layout each time, for lines nothing draws until the job ends.
class ScreenLines {
public:
    explicit ScreenLines(zt::IContext& context) : m_context(context), m_page(context.GetPageCount()) {
        const RulerList* lines = context.GetPageLayout();
        const PageTable* table = context.GetBarLayoutTable();
        if (!lines || !table) return;
        m_lines = lines->GetLines();
        m_lineTick = CurrentLineTick(context);
        m_range = table->GetPageRange(m_page);
    }

    [[nodiscard]] int Page() const { return m_page; }

    // The page's range in the table and its lines as the screen built them; built again when
    // none were kept or the page starts elsewhere now.
    void Restore() const {
        PageTable* table = m_context.GetBarLayoutTable();
        RulerList* lines = m_context.GetPageLayout();
        if (!table || !lines) return;
        const bool kept = !m_lines.empty() && m_range.endTick > m_range.startTick &&
                          table->GetPageRange(m_page).startTick == m_range.startTick;
        if (!kept) {
            RestoreScreenLines(m_context, m_page, m_lineTick);
            return;
        }
        table->Store(m_page, m_range.startTick, m_range.endTick);
        lines->Clear();
        for (const auto& line : m_lines) lines->AddRuler(line);
        if (m_lineTick >= 0) lines->SelectRulerAtTick(m_lineTick);
    }

private:
    zt::IContext& m_context;
    int m_page;
    RulerList::Lines m_lines;
    int m_lineTick = -1;
    PageTableEntry m_range;
};

namespace {

// Made at the start of each printed page: however the page ends, the screen's output mode, the
// page the user had and its lines are back before any message is handled. The display list
// holds the printed page's objects until the screen's page is next painted, which rebuilds it;
// nothing is drawn on the screen meanwhile.
class PrintPageRestorer {
public:
    explicit PrintPageRestorer(zt::IContext& context, const ScreenLines& screen)
        : m_context(context), m_screen(screen) {}
    ~PrintPageRestorer() {
        m_context.SetDrawTarget(zt::kScreenTarget);
        const int saved = m_screen.Page();
        if (PageTable* table = m_context.GetBarLayoutTable()) table->LayoutPages(saved);
        m_context.SetPageCount(saved);
        PageWindow* window = m_context.GetPageWindow();
        if (DisplayList* list = window ? window->GetDisplayList() : nullptr) list->SetNeedsRebuild(true);
        m_screen.Restore();
    }
    PrintPageRestorer(const PrintPageRestorer&) = delete;
    PrintPageRestorer& operator=(const PrintPageRestorer&) = delete;

private:
    zt::IContext& m_context;
    const ScreenLines& m_screen;
};

}  // namespace

Printout::Printout(const std::string& title, IContext* context) : owl::TPrintout(title), m_context(context) {}

Printout::~Printout() = default;

int Printout::LastPage() const {
    if (m_jobLastPage) return *m_jobLastPage;
    if (!m_context) return -1;
    const auto song = m_context->GetSong();
    PageTable* table = m_context->GetBarLayoutTable();
    if (!song || !table) return -1;
    const int lineTick = CurrentLineTick(*m_context);
    const RulerList* lines = m_context->GetPageLayout();
    const RulerList::Lines before = lines ? lines->GetLines() : RulerList::Lines();
    // The song's end is the tick after its last sound: the page that holds the tick before it
    // is the last, and a song ending at a page's end has no blank page after it.
    const int last = table->FindPage(std::max(0, song->GetSongEndTime() - 1));
    // A walk over pages laid out before leaves the screen's lines as they were.
    if (!lines || before.empty() || lines->GetLines() != before)
        RestoreScreenLines(*m_context, m_context->GetPageCount(), lineTick);
    return last;
}

void Printout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = 1;
    maxPage = LastPage();
    selFromPage = selToPage = 0;
}

void Printout::BeginPrinting() {
    m_jobLastPage.reset();
    m_jobLastPage = LastPage();
    m_connectors.emplace();
    if (m_context) m_screen = std::make_unique<ScreenLines>(*m_context);
}

void Printout::EndPrinting() {
    m_jobLastPage.reset();
    m_connectors.reset();
    m_screen.reset();
    // The screen's page was left unbuilt by the job: build and paint it once, now.
    if (PageWindow* window = m_context ? m_context->GetPageWindow() : nullptr) window->Invalidate(false);
}

bool Printout::HasPage(int page) {
    return page >= 1 && page <= LastPage();
}

void Printout::PrintPage(int page, owl::TRect&, unsigned) {
    if (!m_context || !DC) return;
    PageWindow* window = m_context->GetPageWindow();
    PageTable* table = m_context->GetBarLayoutTable();
    if (!window || !table) return;
    // A page printed outside BeginPrinting keeps the screen's lines of its own.
    std::unique_ptr<ScreenLines> own;
    if (!m_screen) own = std::make_unique<ScreenLines>(*m_context);
    m_context->SetDrawTarget(zt::kPrinterTarget);
    PrintPageRestorer restorer(*m_context, m_screen ? *m_screen : *own);
    table->LayoutPages(page);
    window->SetWorld(*DC);
    window->DoPage(*DC);
    // No message is handled between building and drawing the page (the printer lets the
    // program answer between pages): a handler could lay out or show another page meanwhile.
    if (DisplayList* list = window->GetDisplayList()) list->DrawAll(*DC);
}

}  // namespace zt
