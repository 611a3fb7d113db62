#pragma once
// The paper size and margins of the score's page. Seen through this interface in page units
// (1/50 mm); the print and page-setup dialog's record keeps hundredths of a millimetre, so
// every value here is half the stored one. The raw setters take stored units.

#include <memory>

#include "platform/geometry.h"

namespace zt {

class IPageSize {
public:
    virtual ~IPageSize() = default;

    virtual void SetPaperSize(const owl::TSize& size) = 0;
    virtual owl::TSize GetPaperSize() const = 0;
    virtual void SetPaperSizeRaw(const owl::TSize& size) = 0;
    virtual void SetMargins(const owl::TRect& margins) = 0;
    virtual owl::TRect GetMargins() const = 0;
    virtual void SetMarginsRaw(const owl::TRect& margins) = 0;
    virtual void SetFlags(unsigned flags) = 0;
    virtual void SetPageSetupFlags(unsigned flags) = 0;
    virtual void SetDoPageSetup(bool doPageSetup) = 0;
};

// A new page size with the dialog record's defaults (0 by 0 paper, no margins). The page
// layout code provides it.
std::unique_ptr<IPageSize> MakePageSize();

}  // namespace zt
