#pragma once
// The Multi-bar Rest dialog: the number of bars a multi-bar rest shows.

#include <optional>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct MultiBarRestArgs {
    int count = 0;
};

class MultiBarRestDlg : public owl::TTransferDialog<MultiBarRestArgs> {
public:
    static constexpr int kResourceId = ids::kMultiBarRestDialog;
    static constexpr int kCountId = ids::kMultiBarRestNumber;

    MultiBarRestDlg(owl::TWindow* parent, MultiBarRestArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, MultiBarRestArgs& args) override;
};

// Runs the dialog over the window on the count: the count typed on OK, else empty.
std::optional<int> AskMultiBarRestCount(owl::TWindow* parent, int count);

}  // namespace zt::dlg
