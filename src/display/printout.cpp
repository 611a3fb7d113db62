#include "display/printout.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "platform/gdi/printdc.h"
#include "platform/kit/application.h"

namespace {

// Made at the start of each printed page: however the page ends, the screen's output mode and
// the page the user had are back, laid out for the screen, and the screen's page is rebuilt
// before it is next drawn (the list holds the printed page's objects now).
class PrintPageRestorer {
public:
    PrintPageRestorer(zt::IContext& context, int savedPage) : m_context(context), m_savedPage(savedPage) {}
    ~PrintPageRestorer() {
        m_context.SetDrawTarget(zt::kScreenTarget);
        PageWindow* window = m_context.GetPageWindow();
        PageTable* table = m_context.GetBarLayoutTable();
        if (table) table->LayoutPages(m_savedPage);
        m_context.SetPageCount(m_savedPage);
        if (!window) return;
        if (DisplayList* list = window->GetDisplayList()) list->SetNeedsRebuild(true);
        window->Invalidate(false);
    }
    PrintPageRestorer(const PrintPageRestorer&) = delete;
    PrintPageRestorer& operator=(const PrintPageRestorer&) = delete;

private:
    zt::IContext& m_context;
    int m_savedPage;
};

}  // namespace

namespace zt {

Printout::Printout(const std::string& title, IContext* context) : owl::TPrintout(title), m_context(context) {}

int Printout::LastPage() const {
    if (!m_context) return -1;
    const auto song = m_context->GetSong();
    PageTable* table = m_context->GetBarLayoutTable();
    if (!song || !table) return -1;
    return table->FindPage(song->GetSongEndTime());
}

void Printout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = 1;
    maxPage = LastPage();
    selFromPage = selToPage = 0;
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
    // The print job runs inside one command: keep the application answering between pages.
    if (auto* application = owl::TApplication::Current()) application->PumpWaitingMessages();
    if (DisplayList* list = window->GetDisplayList()) list->DrawAll(*DC);
}

}  // namespace zt
