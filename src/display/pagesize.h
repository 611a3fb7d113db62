#pragma once
// The paper size and margins of the score's page. The values are kept as the print and
// page-setup dialog keeps them, in hundredths of a millimetre; the interface shows page units
// of 1/50 mm, half the stored values (halving truncates toward zero).

#include "core/ipagesize.h"

namespace zt {

class PageSize : public IPageSize {
public:
    void SetPaperSize(const owl::TSize& size) override;
    owl::TSize GetPaperSize() const override;
    void SetPaperSizeRaw(const owl::TSize& size) override { m_paperSize = size; }
    void SetMargins(const owl::TRect& margins) override;
    owl::TRect GetMargins() const override;
    void SetMarginsRaw(const owl::TRect& margins) override { m_margins = margins; }
    void SetFlags(unsigned flags) override { m_flags = flags; }
    void SetPageSetupFlags(unsigned flags) override { m_pageSetupFlags = flags; }
    void SetDoPageSetup(bool doPageSetup) override { m_doPageSetup = doPageSetup; }

    // The stored record, for the page-setup dialog.
    const owl::TSize& GetPaperSizeRaw() const { return m_paperSize; }
    const owl::TRect& GetMarginsRaw() const { return m_margins; }
    unsigned GetFlags() const { return m_flags; }
    unsigned GetPageSetupFlags() const { return m_pageSetupFlags; }
    bool GetDoPageSetup() const { return m_doPageSetup; }

private:
    unsigned m_flags = 0;
    unsigned m_pageSetupFlags = 0;
    owl::TSize m_paperSize;
    owl::TRect m_margins;
    bool m_doPageSetup = false;
};

}  // namespace zt
