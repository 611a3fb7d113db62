#pragma once
// The Repeat Region dialog: the ending number of a repeat bracket, none or 1 to 4.

#include <optional>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct RegionArgs {
    // The index of the button checked: 0 "None", 1 to 4 the ending.
    int number = 0;
};

class RegionDlg : public owl::TTransferDialog<RegionArgs> {
public:
    static constexpr int kResourceId = ids::kRepeatRegionDialog;
    static constexpr int kNoneId = ids::kRepeatRegionNone;

    RegionDlg(owl::TWindow* parent, RegionArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, RegionArgs& args) override;
};

// Runs the dialog over the window on the number: the number chosen on OK, else empty.
std::optional<int> AskRepeatNumber(owl::TWindow* parent, int number);

}  // namespace zt::dlg
