#pragma once
// The score's printout: offers the song's pages and draws one score page per printed page
// through the same drawing path as the screen, with the output mode set to the printer while
// pages are laid out and drawn. The pages are counted on the printer's terms (its staves and
// marks), and the lines laid out to count them are the lines printed: each page is laid out
// once a job. Between pages the screen's mode, page ranges and page are back in force; the
// screen's page is built and painted again once the job ends.

#include <memory>
#include <optional>
#include <string>

#include "display/stavelayout.h"
#include "platform/print/printout.h"

namespace zt {
class IContext;
}

namespace zt {

class ScreenLines;
struct PrintJobPages;

class Printout : public owl::TPrintout {
public:
    Printout(const std::string& title, IContext* context);
    ~Printout() override;

    // Pages 1 up to the page that holds the song's end; no range chosen.
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    // The last page stays as the job began until it ends: the song cannot grow a page
    // mid-job, and working it out walks the whole song. Nor does any beam or curve move.
    void BeginPrinting() override;
    void EndPrinting() override;
    bool HasPage(int page) override;
    void PrintPage(int page, owl::TRect& rect, unsigned flags) override;

    // The printed page holding the tick before the later of the song's end mark and its last
    // object's end (a page that would begin at the end is none of the song's), or -1 when no
    // page holds it. The current page number, the screen's page ranges and its lines are
    // unchanged. The pages laid out to count them are kept for the job until the song changes.
    [[nodiscard]] int LastPage();

private:
    // Counts the pages unless counted since the song last changed; within a job, the count as
    // the job began.
    PrintJobPages& CountedPages();

    IContext* m_context;
    std::unique_ptr<PrintJobPages> m_pages;
    bool m_inJob = false;
    // The job's pages find the song's beams and curves by their notes' ticks, gathered once.
    std::optional<ConnectorIndexScope> m_connectors;
    // The screen's page as the job began, put back after each printed page.
    std::unique_ptr<ScreenLines> m_screen;
};

}  // namespace zt
