#pragma once
// The Clef dialog: the size, in percent, at which a clef change inside a line is drawn.

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct ClefArgs {
    int displaySize = 0;
};

class ClefDlg : public owl::TTransferDialog<ClefArgs> {
public:
    static constexpr int kResourceId = zt::ids::kClefDialog;
    static constexpr int kSizeId = zt::ids::kClefSize;

    ClefDlg(owl::TWindow* parent, ClefArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, ClefArgs& args) override;
};

}  // namespace zt::dlg
