#include "dlg/multibarrestdlg.h"

#include <memory>
#include <string>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"

namespace zt::dlg {

void MultiBarRestDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    // A larger number would not come back from the song file as typed.
    auto range = std::make_shared<RangeValidator>(0, kMaxMultiBarRestCount);
    range->SetErrorString("Number to show must be between values 0 and " + std::to_string(kMaxMultiBarRestCount) +
                          ".");
    m_count.SetValidator(range);
}

void MultiBarRestDlg::DoTransferData(const owl::TTransferInfo& info, MultiBarRestArgs& args) {
    TransferIntEdit(info, m_count, args.count);
}

std::optional<int> AskMultiBarRestCount(owl::TWindow* parent, int count) {
    MultiBarRestArgs args{count};
    if (MultiBarRestDlg(parent, args).Execute() != IDOK) return std::nullopt;
    return args.count;
}

}  // namespace zt::dlg
