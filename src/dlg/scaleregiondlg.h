#pragma once
// The Custom Space dialog: where the space starts, its factor, whether the factor is a
// percentage of the global stave size, and how far it holds (bar, line or song).

#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct ScaleRegionArgs {
    int factor = 0;
    bool relativeToGlobalWidth = false;
    // 0 to the end of the bar, 1 of the line, 2 of the song.
    int extent = 0;
    std::string beat;
};

class ScaleRegionDlg : public owl::TTransferDialog<ScaleRegionArgs> {
public:
    static constexpr int kResourceId = zt::ids::kCustomSpaceDialog;
    static constexpr int kBeatId = zt::ids::kCustomSpacePosition;
    static constexpr int kFactorId = zt::ids::kCustomSpaceFactor;
    static constexpr int kRelativeId = zt::ids::kCustomSpaceRelative;
    static constexpr int kToEndOfBarId = zt::ids::kCustomSpaceToEndOfBar;
    static constexpr int kToEndOfLineId = zt::ids::kCustomSpaceToEndOfLine;
    static constexpr int kToEndOfSongId = zt::ids::kCustomSpaceToEndOfSong;

    ScaleRegionDlg(owl::TWindow* parent, ScaleRegionArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    // A bar that is not whole numbers joined by ":" keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, ScaleRegionArgs& args) override;

private:
    owl::TEdit m_beat{this, kBeatId};
};

}  // namespace zt::dlg
