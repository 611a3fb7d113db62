#pragma once
// The Select Track dialog: one track chosen by name from a drop-down list.

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

using ChooseTrackArgs = owl::TComboBoxData;

class ChooseTrackDlg : public owl::TTransferDialog<ChooseTrackArgs> {
public:
    static constexpr int kResourceId = ids::kChooseTrackDialog;
    static constexpr int kTrackId = ids::kChooseTrackList;

    ChooseTrackDlg(owl::TWindow* parent, ChooseTrackArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, ChooseTrackArgs& args) override {
        owl::TransferComboBoxData(info, kTrackId, args);
    }
};

}  // namespace zt::dlg
