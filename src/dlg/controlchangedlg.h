#pragma once
// The MIDI Event dialog: a control change's position, controller, value and track.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

class Event;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct MidiEventArgs {
    std::string beat;
    std::string value;
    owl::TComboBoxData tracks;
    owl::TComboBoxData controllers;
};

class MidiEventDlg : public owl::TTransferDialog<MidiEventArgs> {
public:
    static constexpr int kResourceId = ids::kMidiEventDialog;
    static constexpr int kBeatId = ids::kMidiEventBeat;
    static constexpr int kValueId = ids::kMidiEventValue;
    static constexpr int kTrackId = ids::kMidiEventTrack;
    static constexpr int kControllerId = ids::kMidiEventController;

    // hex: how the value is written, so that OK can read it back.
    MidiEventDlg(owl::TWindow* parent, MidiEventArgs& args, bool hex = false)
        : TTransferDialog(parent, kResourceId, args), m_hex(hex) {}

    // A beat that is no position, or a value that is no data byte, keeps the dialog open.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, MidiEventArgs& args) override;

private:
    bool m_hex;
    owl::TEdit m_beat{this, kBeatId};
    owl::TEdit m_value{this, kValueId};
};

// Runs the dialog on the control change; on OK, in the operation "Edit MIDI Event", moves it
// to the beat, puts it on the chosen track and stores the controller and value. An event
// without a track is first put on the current track, whatever the answer. False, changing
// nothing else, on Cancel or while the song plays.
bool EditMidiEvent(IContext& context, const std::shared_ptr<Event>& event);

}  // namespace zt::dlg
