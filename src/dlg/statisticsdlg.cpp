/*
 * Shows the caller's list data in a list box, with one tab stop that lines the counts up in a
 * column.
 */
#include "dlg/statisticsdlg.h"

#include "platform/kit/listbox.h"

namespace zt::dlg {

void StatisticsDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (auto* list = GetControl<owl::TListBox>(kListId)) list->SetTabStops({kCountColumn});
}

void StatisticsDlg::DoTransferData(const owl::TTransferInfo& info, StatisticsArgs& args) {
    owl::TransferListBoxData(info, kListId, args);
}

}  // namespace zt::dlg
