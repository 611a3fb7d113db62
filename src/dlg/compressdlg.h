#pragma once
// The Compress/Expand dialog: by how many percent start times and pitches are scaled toward
// the first selected object, and which of start, length and pitch change.

#include "core/compressargs.h"
#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

class CompressDlg : public owl::TTransferDialog<data::CompressArgs> {
public:
    static constexpr int kResourceId = ids::kCompressDialog;
    static constexpr int kBeatPercentId = ids::kCompressBeatPercent;
    static constexpr int kPitchPercentId = ids::kCompressPitchPercent;
    static constexpr int kAdjustStartBeatId = ids::kCompressAdjustStartBeat;
    static constexpr int kAdjustLengthId = ids::kCompressAdjustLength;
    static constexpr int kAdjustPitchId = ids::kCompressAdjustPitch;

    CompressDlg(owl::TWindow* parent, data::CompressArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, data::CompressArgs& args) override;
};

}  // namespace zt::dlg
