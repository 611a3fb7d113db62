#pragma once
// The MIDI Devices dialog: the player, pass-through, metronome, note-player and recorder
// devices and the switches that go with them. It edits only its record; the caller stores it.

#include "core/resourceids.h"
#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/transfer.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

struct MidiDeviceArgs {
    bool sendAllToPlayer = false;
    bool echoWhileRecording = false;
    bool metronomeOnRecord = false;
    bool metronomeOnPlay = false;
    owl::TComboBoxData player;
    owl::TComboBoxData passThrough;
    owl::TComboBoxData metronome;
    owl::TComboBoxData notePlayer;
    owl::TComboBoxData recorder;
};

class MidiDeviceDlg : public owl::TTransferDialog<MidiDeviceArgs> {
public:
    static constexpr int kResourceId = ids::kMidiDevicesDialog;
    static constexpr int kPlayerId = ids::kMidiDevicesPlayer;
    static constexpr int kSendAllId = ids::kMidiDevicesSendAll;
    static constexpr int kPassThroughId = ids::kMidiDevicesPassThrough;
    static constexpr int kEchoId = ids::kMidiDevicesEcho;
    static constexpr int kMetronomeId = ids::kMidiDevicesMetronome;
    static constexpr int kMetronomeRecordId = ids::kMidiDevicesMetronomeRecord;
    static constexpr int kMetronomePlayId = ids::kMidiDevicesMetronomePlay;
    static constexpr int kNotePlayerId = ids::kMidiDevicesNotePlayer;
    static constexpr int kRecorderId = ids::kMidiDevicesRecorder;
    static constexpr int kDefaultId = ids::kMidiDevicesDefault;

    MidiDeviceDlg(owl::TWindow* parent, MidiDeviceArgs& args, IContext* context);

    void SetupWindow() override;
    // Asks before mixing the mapper with devices addressed directly; Cancel never asks.
    bool CanClose() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, MidiDeviceArgs& args) override;

private:
    // The lists that "send all output to the player" makes meaningless are greyed.
    void UpdateEnabling();
    void CmDefault();

    IContext* m_context;
    owl::TCheckBox m_sendAll{this, kSendAllId};
    owl::TCheckBox m_echo{this, kEchoId};
    owl::TCheckBox m_metronomeRecord{this, kMetronomeRecordId};
    owl::TCheckBox m_metronomePlay{this, kMetronomePlayId};
    owl::TComboBox m_player{this, kPlayerId};
    owl::TComboBox m_passThrough{this, kPassThroughId};
    owl::TComboBox m_metronome{this, kMetronomeId};
    owl::TComboBox m_notePlayer{this, kNotePlayerId};
    owl::TComboBox m_recorder{this, kRecorderId};
};

}  // namespace zt::dlg
