#pragma once
// The Shift dialog: how many bars, and then how many ticks, the selected objects move.

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct ShiftArgs {
    int bars = 0;
    int beats = 0;  // added as ticks, after the bars
};

class ShiftDlg : public owl::TTransferDialog<ShiftArgs> {
public:
    static constexpr int kResourceId = ids::kShiftDialog;
    static constexpr int kBarsId = ids::kShiftBars;
    static constexpr int kBeatsId = ids::kShiftBeats;

    ShiftDlg(owl::TWindow* parent, ShiftArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, ShiftArgs& args) override;
};

}  // namespace zt::dlg
