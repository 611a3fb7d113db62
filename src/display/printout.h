#pragma once
// The score's printout: offers the song's pages and draws one score page per printed page
// through the same drawing path as the screen, with the output mode set to the printer while
// a page is laid out and drawn. Between pages the screen's mode and page are back in force;
// the screen's page is built and painted again once the job ends.

#include <optional>
#include <string>

#include "display/stavelayout.h"
#include "platform/print/printout.h"

namespace zt {
class IContext;
}

namespace zt {

class Printout : public owl::TPrintout {
public:
    Printout(const std::string& title, IContext* context);

    // Pages 1 up to the page that holds the song's end; no range chosen.
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    // The last page stays as the job began until it ends: the song cannot grow a page
    // mid-job, and working it out walks the whole song. Nor does any beam or curve move.
    void BeginPrinting() override;
    void EndPrinting() override;
    bool HasPage(int page) override;
    void PrintPage(int page, owl::TRect& rect, unsigned flags) override;

    // The page holding the tick before the later of the song's end mark and its last object's
    // end (a page that would begin at the end is none of the song's), or -1
    // when no page holds it. The current page number and the screen's lines are unchanged.
    [[nodiscard]] int LastPage() const;

private:
    IContext* m_context;
    std::optional<int> m_jobLastPage;
    // The job's pages find the song's beams and curves by their notes' ticks, gathered once.
    std::optional<ConnectorIndexScope> m_connectors;
};

}  // namespace zt
