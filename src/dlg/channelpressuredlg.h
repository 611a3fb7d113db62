#pragma once
// The Channel Pressure dialog: the event's position, its pressure and its track.

#include <memory>
#include <optional>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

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

// A MIDI data byte typed by the user: base 16 when hex is shown, else decimal, or octal or
// hexadecimal by their C prefixes; empty for anything but a whole number 0..127.
[[nodiscard]] std::optional<int> ParseMidiByte(const std::string& text, bool hex);

class ChannelPressureDlg : public owl::TTransferDialog<ChannelPressureArgs> {
public:
    static constexpr int kResourceId = ids::kChannelPressureDialog;
    static constexpr int kBeatId = ids::kPressureBeat;
    static constexpr int kPressureId = ids::kPressureValue;
    static constexpr int kTrackId = ids::kPressureTrack;

    // hex: how the pressure is written, so that OK can read it back.
    ChannelPressureDlg(owl::TWindow* parent, ChannelPressureArgs& args, bool hex = false)
        : TTransferDialog(parent, kResourceId, args), m_hex(hex) {}

    // A beat that is no position, or a pressure that is no data byte, keeps the dialog open:
    // a pressure above 127 would be sent as a status byte.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, ChannelPressureArgs& args) override;

private:
    bool m_hex;
    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_pressure{this, kPressureId};
};

// Runs the dialog on the event; on OK, in the operation "Edit Channel Pressure", moves it to
// the beat, puts it on the chosen track and stores the pressure (and a second data byte, 0 when
// there was none, as every channel event keeps two). False, changing nothing, on
// Cancel or while the song plays.
bool EditChannelPressure(IContext& context, const std::shared_ptr<ChannelPressure>& event);

}  // namespace zt::dlg
