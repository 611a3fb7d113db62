#pragma once
// The Pitch Wheel dialog: the change's position, its two data bytes and its track.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class PitchWheel;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct PitchWheelArgs {
    std::string beat;
    std::string data1;
    std::string data2;
    owl::TComboBoxData tracks;
};

class PitchWheelDlg : public owl::TTransferDialog<PitchWheelArgs> {
public:
    static constexpr int kResourceId = ids::kPitchWheelDialog;
    static constexpr int kBeatId = ids::kPitchWheelBeat;
    static constexpr int kData1Id = ids::kPitchWheelData1;
    static constexpr int kData2Id = ids::kPitchWheelData2;
    static constexpr int kTrackId = ids::kPitchWheelTrack;

    // hex: how the data bytes are written, so that OK can read them back.
    PitchWheelDlg(owl::TWindow* parent, PitchWheelArgs& args, bool hex = false)
        : TTransferDialog(parent, kResourceId, args), m_hex(hex) {}

    // A beat that is no position, or a data text that is no data byte, keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, PitchWheelArgs& args) override;

private:
    bool m_hex;
    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_data1{this, kData1Id};
    owl::TEdit m_data2{this, kData2Id};
};

// Runs the dialog on the change; on OK, in the operation "Edit Pitch Wheel", moves it to the
// beat, puts it on the chosen track and stores both data bytes. False, changing nothing, on
// Cancel or while the song plays.
bool EditPitchWheel(IContext& context, const std::shared_ptr<PitchWheel>& event);

}  // namespace zt::dlg
