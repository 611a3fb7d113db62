#pragma once
// The MIDI Event dialog: a control change's position, controller, value and track.

#include <memory>
#include <string>

#include "core/resourceids.h"
#include "dlg/databytesdlg.h"
#include "platform/kit/comboboxdata.h"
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

// The value is the second data byte; the controller, the first, is chosen by name.
class MidiEventDlg : public DataBytesDlg<MidiEventArgs, 1> {
public:
    static constexpr int kResourceId = ids::kMidiEventDialog;
    static constexpr int kBeatId = ids::kMidiEventBeat;
    static constexpr int kValueId = ids::kMidiEventValue;
    static constexpr int kTrackId = ids::kMidiEventTrack;
    static constexpr int kControllerId = ids::kMidiEventController;
    static constexpr Layout kLayout{kResourceId, kBeatId, kTrackId, {{{kValueId, "Value", &MidiEventArgs::value}}}};

    MidiEventDlg(owl::TWindow* parent, MidiEventArgs& args, bool hex = false)
        : DataBytesDlg(parent, args, hex, kLayout) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, MidiEventArgs& args) override;
};

// Runs the dialog on the control change; on OK, in the operation "Edit MIDI Event", moves it
// to the beat, puts it on the chosen track and stores the controller and value. An event
// without a track is first put on the current track, whatever the answer. False, changing
// nothing else, on Cancel or while the song plays.
bool EditMidiEvent(IContext& context, const std::shared_ptr<Event>& event);

}  // namespace zt::dlg
