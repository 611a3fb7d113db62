#pragma once
// The Quantise dialog: whether note starts move to the quantise value, what happens to note
// lengths, and the quantise value as a named length.

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct QuantiseArgs {
    bool adjustPosition = false;
    int noteLengths = 0;  // 0 "Leave alone", 1 "Round to nearest note", 2 "Use quantise value"
    owl::TComboBoxData quantiseValue;
};

class QuantiseDlg : public owl::TTransferDialog<QuantiseArgs> {
public:
    static constexpr int kResourceId = ids::kQuantiseDialog;
    static constexpr int kAdjustPositionId = ids::kQuantiseAdjustPosition;
    static constexpr int kLeaveAloneId = ids::kQuantiseLeaveAlone;
    static constexpr int kQuantiseValueId = ids::kQuantiseValue;

    QuantiseDlg(owl::TWindow* parent, QuantiseArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, QuantiseArgs& args) override;
};

}  // namespace zt::dlg
