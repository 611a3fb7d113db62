/*
 * Converts between page units and the record's doubled values, so a size or margin set here reads
 * back unchanged; an odd raw value loses its half: 21001 stored reads as 10500.
 */
#include "display/pagesize.h"

namespace zt {

void PageSize::SetPaperSize(const owl::TSize& size) {
    m_data.PaperSize = {size.cx * 2, size.cy * 2};
}

owl::TSize PageSize::GetPaperSize() const {
    return {m_data.PaperSize.cx / 2, m_data.PaperSize.cy / 2};
}

void PageSize::SetMargins(const owl::TRect& margins) {
    m_data.Margin = {margins.left * 2, margins.top * 2, margins.right * 2, margins.bottom * 2};
}

owl::TRect PageSize::GetMargins() const {
    const owl::TRect& m = m_data.Margin;
    return {m.left / 2, m.top / 2, m.right / 2, m.bottom / 2};
}

std::unique_ptr<IPageSize> MakePageSize() {
    return std::make_unique<PageSize>();
}

}  // namespace zt
