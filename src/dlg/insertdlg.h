#pragma once
// The Insert Region dialog: how long a stretch to insert at the marker, and on which staves.

#include "core/resourceids.h"
#include "dlg/deleteargs.h"
#include "dlg/regioneditor.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

class InsertDlg : public owl::TTransferDialog<InsertArgs> {
public:
    static constexpr int kResourceId = ids::kInsertRegionDialog;
    static constexpr int kLengthId = ids::kInsertRegionLength;
    static constexpr int kCurrentStaveId = ids::kInsertRegionCurrentStave;
    static constexpr int kAllStavesId = ids::kInsertRegionAllStaves;

    InsertDlg(owl::TWindow* parent, InsertArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    bool CanClose() override { return TTransferDialog::CanClose() && AcceptRegionLength(*this, kLengthId); }

protected:
    void DoTransferData(const owl::TTransferInfo& info, InsertArgs& args) override {
        owl::TransferEditData(info, kLengthId, args.length);
        owl::TransferRadioButtonData(info, kCurrentStaveId, args.staves);
    }
};

}  // namespace zt::dlg
