#pragma once
// owl::TPrintout: what a print job prints. The printer asks it for the pages it offers
// (GetDialogInfo), gives it the printer's device context and page size (SetPrintParams), then
// calls BeginPrinting, BeginDocument, PrintPage for each page it has in the chosen range,
// EndDocument and EndPrinting.

#include <string>

#include "platform/geometry.h"

namespace owl {

class TPrintDC;

class TPrintout {
public:
    explicit TPrintout(const std::string& title) : m_title(title) {}
    virtual ~TPrintout() = default;
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    // The pages offered (first and last) and a selected range (0, 0: none). By default page 1.
    virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
    // dc is the printer's context for the job, pageSize its printable area in device pixels.
    virtual void SetPrintParams(TPrintDC* dc, const TSize& pageSize);
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int /*startPage*/, int /*endPage*/, unsigned /*flags*/) {}
    virtual bool HasPage(int page) { return page == 1; }
    // Draws one page on the printer's context; rect is the part of the page to draw.
    virtual void PrintPage(int page, TRect& rect, unsigned flags) = 0;
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

    const std::string& GetTitle() const { return m_title; }
    TPrintDC* GetPrintDC() const { return DC; }
    TSize GetPageSize() const { return PageSize; }

protected:
    TPrintDC* DC = nullptr;
    TSize PageSize;

private:
    std::string m_title;
};

}  // namespace owl
