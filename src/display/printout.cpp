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

// Made at the start of each printed page: however the page ends, the screen's output mode, the
// page the user had and its lines are back before any message is handled. The display list
// holds the printed page's objects until the screen's page is next painted, which rebuilds it;
// nothing is drawn on the screen meanwhile.
class PrintPageRestorer {
public:
    PrintPageRestorer(zt::IContext& context, int savedPage)
        : m_context(context), m_savedPage(savedPage), m_savedLineTick(CurrentLineTick(context)) {}
    ~PrintPageRestorer() {
        m_context.SetDrawTarget(zt::kScreenTarget);
        if (PageTable* table = m_context.GetBarLayoutTable()) table->LayoutPages(m_savedPage);
        m_context.SetPageCount(m_savedPage);
        PageWindow* window = m_context.GetPageWindow();
        if (DisplayList* list = window ? window->GetDisplayList() : nullptr) list->SetNeedsRebuild(true);
        RestoreScreenLines(m_context, m_savedPage, m_savedLineTick);
    }
    PrintPageRestorer(const PrintPageRestorer&) = delete;
    PrintPageRestorer& operator=(const PrintPageRestorer&) = delete;

private:
    zt::IContext& m_context;
    int m_savedPage;
    int m_savedLineTick;
};

}  // namespace

namespace zt {

Printout::Printout(const std::string& title, IContext* context) : owl::TPrintout(title), m_context(context) {}

int Printout::LastPage() const {
    if (m_jobLastPage) return *m_jobLastPage;
    if (!m_context) return -1;
    const auto song = m_context->GetSong();
    PageTable* table = m_context->GetBarLayoutTable();
    if (!song || !table) return -1;
    const int lineTick = CurrentLineTick(*m_context);
    // The song's end is the tick after its last sound: the page that holds the tick before it
    // is the last, and a song ending at a page's end has no blank page after it.
    const int last = table->FindPage(std::max(0, song->GetSongEndTime() - 1));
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
}

void Printout::EndPrinting() {
    m_jobLastPage.reset();
    m_connectors.reset();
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
    const int saved = m_context->GetPageCount();
    m_context->SetDrawTarget(zt::kPrinterTarget);
    PrintPageRestorer restorer(*m_context, saved);
    table->LayoutPages(page);
    window->SetWorld(*DC);
    window->DoPage(*DC);
    // No message is handled between building and drawing the page (the printer lets the
    // program answer between pages): a handler could lay out or show another page meanwhile.
    if (DisplayList* list = window->GetDisplayList()) list->DrawAll(*DC);
}

}  // namespace zt
