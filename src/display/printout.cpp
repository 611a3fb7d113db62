#include "display/printout.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/steadysong.h"
#include "display/displaylist.h"
#include "display/ipagebuilder.h"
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

// The screen's lines as a job (or the count of its pages) began, put back after each printed
// page as they were instead of laid out again: a page's layout each time, for lines nothing
// draws until the job ends.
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

// The job's pages as laid out for the printer when they were counted: their ranges, and each
// page's lines until it is printed. A change the song announces since makes them the song's
// no longer.
struct PrintJobPages {
    // What the pages' layout keeps of the song for drawing them is kept under this number.
    std::uint64_t job = zt::NewSteadyStamp();
    std::vector<PageTableEntry> ranges;
    std::unordered_map<int, RulerList::Lines> lines;
    int last = -1;
    std::shared_ptr<bool> changed = std::make_shared<bool>(false);
    boost::signals2::scoped_connection watch;
};

namespace {

// While it stands, pages are laid out on the printer's terms: its staves and marks, and the
// job's page ranges in the table in place of the screen's. However it ends, the output mode,
// ranges, page and lines in force before are back before any message is handled. A printed
// page leaves its objects in the display list until the screen's page is next painted, which
// rebuilds it; nothing is drawn on the screen meanwhile. A caller on the printer's terms
// already (a check of the printed pages) keeps its table: its ranges are the printer's.
class PrinterTerms {
public:
    PrinterTerms(IContext& context, const ScreenLines& screen, std::vector<PageTableEntry>& ranges, bool printsPage)
        : m_context(context),
          m_screen(screen),
          m_ranges(ranges),
          m_table(context.GetBarLayoutTable()),
          m_savedTarget(context.GetDrawTarget()),
          m_swaps(m_table && m_savedTarget != kPrinterTarget),
          m_printsPage(printsPage) {
        m_context.SetDrawTarget(kPrinterTarget);
        if (m_swaps) m_ranges = m_table->SwapEntries(std::move(m_ranges));
    }
    ~PrinterTerms() {
        m_context.SetDrawTarget(m_savedTarget);
        if (m_swaps) m_ranges = m_table->SwapEntries(std::move(m_ranges));
        // The pages up to the one shown, where they were never laid out.
        if (m_table) m_table->LayoutPages(m_screen.Page());
        m_context.SetPageCount(m_screen.Page());
        PageWindow* window = m_context.GetPageWindow();
        DisplayList* list = window ? window->GetDisplayList() : nullptr;
        if (m_printsPage && list) list->SetNeedsRebuild(true);
        m_screen.Restore();
    }
    PrinterTerms(const PrinterTerms&) = delete;
    PrinterTerms& operator=(const PrinterTerms&) = delete;

    // Whether the table holds the job's ranges while this stands.
    [[nodiscard]] bool SwapsRanges() const { return m_swaps; }

private:
    IContext& m_context;
    const ScreenLines& m_screen;
    std::vector<PageTableEntry>& m_ranges;
    PageTable* m_table;
    int m_savedTarget;
    bool m_swaps;
    bool m_printsPage;
};

// Lays each page out as the page window does before it draws it, on an empty line list, and
// keeps the page's lines.
class KeepingBuilder : public IPageBuilder {
public:
    KeepingBuilder(IPageBuilder& builder, RulerList& lines, std::unordered_map<int, RulerList::Lines>& kept)
        : m_builder(builder), m_lines(lines), m_kept(kept) {}
    void ConstructRulers(int page, int startTick) override {
        m_lines.Clear();
        m_builder.ConstructRulers(page, startTick);
        m_kept[page] = m_lines.GetLines();
    }

private:
    IPageBuilder& m_builder;
    RulerList& m_lines;
    std::unordered_map<int, RulerList::Lines>& m_kept;
};

// The table asks the builder for its pages for as long as this stands.
class BuilderScope {
public:
    BuilderScope(PageTable& table, IPageBuilder* builder) : m_table(table), m_saved(table.GetPageBuilder()) {
        table.SetPageBuilder(builder);
    }
    ~BuilderScope() { m_table.SetPageBuilder(m_saved); }
    BuilderScope(const BuilderScope&) = delete;
    BuilderScope& operator=(const BuilderScope&) = delete;

private:
    PageTable& m_table;
    IPageBuilder* m_saved;
};

}  // namespace

Printout::Printout(const std::string& title, IContext* context) : owl::TPrintout(title), m_context(context) {}

Printout::~Printout() = default;

PrintJobPages& Printout::CountedPages() {
    if (m_pages && m_inJob) {
        // The count stands for the whole job; lines laid out before a change are not printed.
        if (*m_pages->changed) m_pages->lines.clear();
        return *m_pages;
    }
    if (m_pages && !*m_pages->changed) return *m_pages;
    m_pages = std::make_unique<PrintJobPages>();
    PrintJobPages& pages = *m_pages;
    const auto song = m_context ? m_context->GetSong() : nullptr;
    PageTable* table = m_context ? m_context->GetBarLayoutTable() : nullptr;
    if (!song || !table) return pages;
    RulerList* lines = m_context->GetPageLayout();
    IPageBuilder* builder = table->GetPageBuilder();
    const ScreenLines screen(*m_context);
    {
        const PrinterTerms terms(*m_context, screen, pages.ranges, false);
        const SteadySongScope steady(pages.job);
        std::optional<KeepingBuilder> keeping;
        if (builder && lines) keeping.emplace(*builder, *lines, pages.lines);
        const BuilderScope scope(*table, keeping ? &*keeping : builder);
        // The song's end is the tick after its last sound: the page that holds the tick before
        // it is the last, and a song ending at a page's end has no blank page after it.
        pages.last = table->FindPage(std::max(0, song->GetSongEndTime() - 1));
        // Counted in the caller's own table: the job's pages are a copy of its ranges.
        if (!terms.SwapsRanges()) {
            pages.ranges = table->SwapEntries({});
            table->SwapEntries(pages.ranges);
        }
    }
    if (INotifier* notifier = m_context->GetNotifier())
        pages.watch = notifier->ConnectAction([changed = pages.changed](ActionType, const auto&) { *changed = true; });
    return pages;
}

int Printout::LastPage() {
    return CountedPages().last;
}

void Printout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = 1;
    maxPage = LastPage();
    selFromPage = selToPage = 0;
}

void Printout::BeginPrinting() {
    m_inJob = false;
    CountedPages();
    m_inJob = true;
    m_connectors.emplace();
    if (m_context) m_screen = std::make_unique<ScreenLines>(*m_context);
}

void Printout::EndPrinting() {
    m_inJob = false;
    m_pages.reset();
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
    RulerList* lines = m_context->GetPageLayout();
    if (!window || !table) return;
    PrintJobPages& pages = CountedPages();
    // A page printed outside BeginPrinting keeps the screen's lines of its own.
    std::unique_ptr<ScreenLines> own;
    if (!m_screen) own = std::make_unique<ScreenLines>(*m_context);
    const PrinterTerms terms(*m_context, m_screen ? *m_screen : *own, pages.ranges, true);
    // A song changed since the pages were counted keeps nothing of their layout.
    const SteadySongScope steady(*pages.changed ? 0 : pages.job);
    table->LayoutPages(page);
    window->SetWorld(*DC);
    auto kept = pages.lines.extract(page);
    const bool laidOut = kept && lines && !kept.mapped().empty() &&
                         kept.mapped().front()->GetStartTick() == table->GetPageRange(page).startTick;
    if (laidOut) {
        lines->Clear();
        for (const auto& line : kept.mapped()) lines->AddRuler(line);
        window->DoLaidOutPage(*DC);
    } else {
        window->DoPage(*DC);
    }
    // No message is handled between building and drawing the page (the printer lets the
    // program answer between pages): a handler could lay out or show another page meanwhile.
    if (DisplayList* list = window->GetDisplayList()) list->DrawAll(*DC);
}

}  // namespace zt
