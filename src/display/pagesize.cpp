#include "display/pagesize.h"

namespace zt {

void PageSize::SetPaperSize(const owl::TSize& size) { m_paperSize = {size.cx * 2, size.cy * 2}; }

owl::TSize PageSize::GetPaperSize() const { return {m_paperSize.cx / 2, m_paperSize.cy / 2}; }

void PageSize::SetMargins(const owl::TRect& margins) {
    m_margins = {margins.left * 2, margins.top * 2, margins.right * 2, margins.bottom * 2};
}

owl::TRect PageSize::GetMargins() const {
    return {m_margins.left / 2, m_margins.top / 2, m_margins.right / 2, m_margins.bottom / 2};
}

std::unique_ptr<IPageSize> MakePageSize() { return std::make_unique<PageSize>(); }

}  // namespace zt
