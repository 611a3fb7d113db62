#pragma once
// The Delete Region dialog: how long a stretch to take out at the marker, and from which staves.

#include "core/resourceids.h"
#include "dlg/deleteargs.h"
#include "dlg/regioneditor.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

class DeleteDlg : public owl::TTransferDialog<DeleteArgs> {
public:
    static constexpr int kResourceId = ids::kDeleteRegionDialog;
    static constexpr int kLengthId = ids::kDeleteRegionLength;
    static constexpr int kCurrentStaveId = ids::kDeleteRegionCurrentStave;
    static constexpr int kAllStavesId = ids::kDeleteRegionAllStaves;

    DeleteDlg(owl::TWindow* parent, DeleteArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    bool CanClose() override { return TTransferDialog::CanClose() && AcceptRegionLength(*this, kLengthId); }

protected:
    void DoTransferData(const owl::TTransferInfo& info, DeleteArgs& args) override {
        owl::TransferEditData(info, kLengthId, args.length);
        owl::TransferRadioButtonData(info, kCurrentStaveId, args.staves);
    }
};

}  // namespace zt::dlg
