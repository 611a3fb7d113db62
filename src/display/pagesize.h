#pragma once
// The paper size and margins of the score's page. The values live in the print dialog's own
// record, which the page-setup dialog edits in place, in hundredths of a millimetre; the
// interface shows page units of 1/50 mm, half the stored values (halving truncates toward
// zero).

#include "core/ipagesize.h"
#include "platform/print/printdialog.h"

namespace zt {

class PageSize : public IPageSize {
public:
    void SetPaperSize(const owl::TSize& size) override;
    owl::TSize GetPaperSize() const override;
    void SetPaperSizeRaw(const owl::TSize& size) override { m_data.PaperSize = size; }
    void SetMargins(const owl::TRect& margins) override;
    owl::TRect GetMargins() const override;
    void SetMarginsRaw(const owl::TRect& margins) override { m_data.Margin = margins; }
    void SetFlags(unsigned flags) override { m_data.Flags = flags; }
    void SetPageSetupFlags(unsigned flags) override { m_data.PageSetupFlags = flags; }
    void SetDoPageSetup(bool doPageSetup) override { m_data.DoPageSetup = doPageSetup; }

    // The record itself, for the print and page-setup dialog to edit in place.
    owl::TPrintDialog::TData& GetData() { return m_data; }
    const owl::TSize& GetPaperSizeRaw() const { return m_data.PaperSize; }
    const owl::TRect& GetMarginsRaw() const { return m_data.Margin; }
    unsigned GetFlags() const { return m_data.Flags; }
    unsigned GetPageSetupFlags() const { return m_data.PageSetupFlags; }
    bool GetDoPageSetup() const { return m_data.DoPageSetup; }

private:
    owl::TPrintDialog::TData m_data;
};

}  // namespace zt
