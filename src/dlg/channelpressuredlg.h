#pragma once
// The Channel Pressure dialog: the event's position, its pressure and its track.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/databytesdlg.h"
#include "platform/kit/comboboxdata.h"

class ChannelPressure;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct ChannelPressureArgs {
    std::string beat;
    std::string pressure;
    owl::TComboBoxData tracks;
};

class ChannelPressureDlg : public DataBytesDlg<ChannelPressureArgs, 1> {
public:
    static constexpr int kResourceId = ids::kChannelPressureDialog;
    static constexpr int kBeatId = ids::kPressureBeat;
    static constexpr int kPressureId = ids::kPressureValue;
    static constexpr int kTrackId = ids::kPressureTrack;
    static constexpr Layout kLayout{
        kResourceId, kBeatId, kTrackId, {{{kPressureId, "Pressure", &ChannelPressureArgs::pressure}}}};

    ChannelPressureDlg(owl::TWindow* parent, ChannelPressureArgs& args, bool hex = false)
        : DataBytesDlg(parent, args, hex, kLayout) {}
};

// Runs the dialog on the event; on OK, in the operation "Edit Channel Pressure", moves it to
// the beat, puts it on the chosen track and stores the pressure (and a second data byte, 0 when
// there was none, as every channel event keeps two). False, changing nothing, on
// Cancel or while the song plays.
bool EditChannelPressure(IContext& context, const std::shared_ptr<ChannelPressure>& event);

}  // namespace zt::dlg
