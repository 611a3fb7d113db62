/*
 * Moves the checked radio button to and from RegionArgs, and turns one run of the dialog into a
 * number or nothing.
 */
#include "dlg/regiondlg.h"

namespace zt::dlg {

void RegionDlg::DoTransferData(const owl::TTransferInfo& info, RegionArgs& args) {
    owl::TransferRadioButtonData(info, kNoneId, args.number);
}

std::optional<int> AskRepeatNumber(owl::TWindow* parent, int number) {
    RegionArgs args{number};
    if (RegionDlg(parent, args).Execute() != IDOK) return std::nullopt;
    return args.number;
}

}  // namespace zt::dlg
