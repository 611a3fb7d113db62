#pragma once
// The Time Signature dialog: numerator and denominator, and the launcher that applies them,
// each kept within 1..32, to a time signature.

#include <memory>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

class TimeSig;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct TimeSigArgs {
    int numerator = 0;
    int denominator = 0;
};

class TimeSigDlg : public owl::TTransferDialog<TimeSigArgs> {
public:
    static constexpr int kResourceId = ids::kTimeSigDialog;
    static constexpr int kNumeratorId = ids::kTimeSigNumerator;
    static constexpr int kDenominatorId = ids::kTimeSigDenominator;

    TimeSigDlg(owl::TWindow* parent, TimeSigArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, TimeSigArgs& args) override;
};

// Runs the dialog on the signature; on OK, in the operation "Edit Time Signature", sets both
// values clamped to 1..32. False, changing nothing, on Cancel or while the song plays.
bool EditTimeSig(IContext& context, const std::shared_ptr<TimeSig>& timeSig);

}  // namespace zt::dlg
