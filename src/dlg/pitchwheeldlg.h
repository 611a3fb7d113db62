#pragma once
// The Pitch Wheel dialog: the change's position, its two data bytes and its track.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/databytesdlg.h"
#include "platform/kit/comboboxdata.h"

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

class PitchWheelDlg : public DataBytesDlg<PitchWheelArgs, 2> {
public:
    static constexpr int kResourceId = ids::kPitchWheelDialog;
    static constexpr int kBeatId = ids::kPitchWheelBeat;
    static constexpr int kData1Id = ids::kPitchWheelData1;
    static constexpr int kData2Id = ids::kPitchWheelData2;
    static constexpr int kTrackId = ids::kPitchWheelTrack;
    static constexpr Layout kLayout{
        kResourceId,
        kBeatId,
        kTrackId,
        {{{kData1Id, "Data 1", &PitchWheelArgs::data1}, {kData2Id, "Data 2", &PitchWheelArgs::data2}}}};

    PitchWheelDlg(owl::TWindow* parent, PitchWheelArgs& args, bool hex = false)
        : DataBytesDlg(parent, args, hex, kLayout) {}
};

// Runs the dialog on the change; on OK, in the operation "Edit Pitch Wheel", moves it to the
// beat, puts it on the chosen track and stores both data bytes. False, changing nothing, on
// Cancel or while the song plays.
bool EditPitchWheel(IContext& context, const std::shared_ptr<PitchWheel>& event);

}  // namespace zt::dlg
