#pragma once
// The Multi-bar Rest dialog: the number of bars a multi-bar rest shows.

#include <optional>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

// The largest number the song file keeps for a multi-bar rest (sixteen bits, read back signed).
inline constexpr int kMaxMultiBarRestCount = 32767;

struct MultiBarRestArgs {
    int count = 0;
};

class MultiBarRestDlg : public owl::TTransferDialog<MultiBarRestArgs> {
public:
    static constexpr int kResourceId = ids::kMultiBarRestDialog;
    static constexpr int kCountId = ids::kMultiBarRestNumber;

    MultiBarRestDlg(owl::TWindow* parent, MultiBarRestArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, MultiBarRestArgs& args) override;

private:
    owl::TEdit m_count{this, kCountId};
};

// Runs the dialog over the window on the count: the count typed on OK, else empty.
std::optional<int> AskMultiBarRestCount(owl::TWindow* parent, int count);

}  // namespace zt::dlg
