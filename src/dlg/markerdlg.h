#pragma once
// The Marker Position dialog: the musical position (bar:beat:tick, counted from 1) to which a
// play or record marker moves.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct MarkerArgs {
    std::string beat;
};

class MarkerDlg : public owl::TTransferDialog<MarkerArgs> {
public:
    static constexpr int kResourceId = zt::ids::kMarkerDialog;
    static constexpr int kBeatId = zt::ids::kMarkerBeat;

    MarkerDlg(owl::TWindow* parent, MarkerArgs& args) : TTransferDialog(parent, kResourceId, args) {}

    // A beat that is not whole numbers joined by ":" keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, MarkerArgs& args) override;

private:
    owl::TEdit m_beat{this, kBeatId};
};

}  // namespace zt::dlg
