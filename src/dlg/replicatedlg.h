#pragma once
// The Replicate dialog: how many copies of the selection, and how far apart in bars and beats.

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct ReplicateArgs {
    int bars = 0;
    int beats = 0;
    int count = 0;
};

class ReplicateDlg : public owl::TTransferDialog<ReplicateArgs> {
public:
    static constexpr int kResourceId = ids::kReplicateDialog;
    static constexpr int kBarsId = ids::kReplicateBars;
    static constexpr int kBeatsId = ids::kReplicateBeats;
    static constexpr int kCountId = ids::kReplicateCount;

    ReplicateDlg(owl::TWindow* parent, ReplicateArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, ReplicateArgs& args) override;
};

}  // namespace zt::dlg
