#include "dlg/multibarrestdlg.h"

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"

namespace zt::dlg {

void MultiBarRestDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    // A larger number would not come back from the song file as typed.
    m_count.SetValidator(MakeNamedRangeValidator("Number to show", 0, kMaxMultiBarRestCount));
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
