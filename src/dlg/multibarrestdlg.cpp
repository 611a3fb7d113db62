#include "dlg/multibarrestdlg.h"

#include "dlg/transferhelpers.h"

namespace zt::dlg {

void MultiBarRestDlg::DoTransferData(const owl::TTransferInfo& info, MultiBarRestArgs& args) {
    TransferIntEdit(info, kCountId, args.count);
}

std::optional<int> AskMultiBarRestCount(owl::TWindow* parent, int count) {
    MultiBarRestArgs args{count};
    if (MultiBarRestDlg(parent, args).Execute() != IDOK) return std::nullopt;
    return args.count;
}

}  // namespace zt::dlg
