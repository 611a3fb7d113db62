/*
 * Handles the device lists and switches of one dialog. Controls and record exchange values through
 * the transfer; the send-all box decides which lists are greyed, the default button selects the
 * devices the ChooseDefault functions pick, and closing checks the lists in use for a mix of
 * mapper and direct devices. Entries are matched by the device id kept with them, not by name, so
 * whoever fills the lists must attach that id.
 */
#include "dlg/mididevicedlg.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/icontext.h"
#include "core/mididevices.h"
#include "core/resmessagebox.h"

namespace zt::dlg {

namespace {

constexpr const char* kNoMidiDevicesText = "No MIDI devices were found. You may need to reconfigure your system";

// The list position of a device: the first entry that carries its id (the present devices come
// before the entry of a chosen device that is not present).
int ListPosition(const owl::TComboBox& list, const MidiDevice& device) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == static_cast<std::uint32_t>(device.GetId())) return i;
    // CmDefault hands this -1 straight to SetSelIndex when the list lacks the device.
    return -1;
}

// Whether a list's selection is the MIDI mapper: each entry carries its device's id.
bool IsMapper(const owl::TComboBox& list) {
    const int index = list.GetSelIndex();
    // A negative index means nothing is selected, so it is ruled out before the entry's data is
    // read.
    return index >= 0 && list.GetItemData(index) == kMidiMapperId;
}

}  // namespace

MidiDeviceDlg::MidiDeviceDlg(owl::TWindow* parent, MidiDeviceArgs& args, IContext* context)
    : TTransferDialog(parent, kResourceId, args), m_context(context) {
    SetCommandHandler(kSendAllId, [this] { UpdateEnabling(); });
    SetCommandHandler(kDefaultId, [this] { CmDefault(); });
}

void MidiDeviceDlg::SetupWindow() {
    owl::TTransferDialog<MidiDeviceArgs>::SetupWindow();
    UpdateEnabling();
}

void MidiDeviceDlg::DoTransferData(const owl::TTransferInfo& info, MidiDeviceArgs& args) {
    owl::TransferCheckBoxData(info, kSendAllId, args.sendAllToPlayer);
    owl::TransferCheckBoxData(info, kEchoId, args.echoWhileRecording);
    owl::TransferCheckBoxData(info, kMetronomeRecordId, args.metronomeOnRecord);
    owl::TransferCheckBoxData(info, kMetronomePlayId, args.metronomeOnPlay);
    owl::TransferComboBoxData(info, m_player, args.player);
    owl::TransferComboBoxData(info, m_passThrough, args.passThrough);
    owl::TransferComboBoxData(info, m_metronome, args.metronome);
    owl::TransferComboBoxData(info, m_notePlayer, args.notePlayer);
    owl::TransferComboBoxData(info, m_recorder, args.recorder);
}

// The player stays enabled because it takes all the output, and the recorder because it is an
// input.
void MidiDeviceDlg::UpdateEnabling() {
    const bool separate = !m_sendAll.IsChecked();
    m_passThrough.EnableWindow(separate);
    m_metronome.EnableWindow(separate);
    m_notePlayer.EnableWindow(separate);
}

void MidiDeviceDlg::CmDefault() {
    const OptionalMidiDevice in = ChooseDefaultMidiInDevice();
    const OptionalMidiDevice out = ChooseDefaultMidiOutDevice();
    // With neither direction found the lists keep their selections; with one missing, its message
    // appears and the other direction is still set.
    if (!in.HasValue() && !out.HasValue()) {
        ResMessageBoxText(this, kNoMidiDevicesText, MB_OK);
        return;
    }
    if (!out.HasValue())
        ResMessageBoxText(this, kNoMidiOutputsText, MB_OK);
    else if (!in.HasValue())
        ResMessageBoxText(this, kNoMidiInputsText, MB_OK);
    if (out.HasValue()) {
        for (owl::TComboBox* list : {&m_player, &m_passThrough, &m_metronome, &m_notePlayer})
            list->SetSelIndex(ListPosition(*list, out.GetDevice()));
    }
    if (in.HasValue()) m_recorder.SetSelIndex(ListPosition(m_recorder, in.GetDevice()));
}

bool MidiDeviceDlg::CanClose() {
    if (!owl::TTransferDialog<MidiDeviceArgs>::CanClose()) return false;
    if (m_sendAll.IsChecked()) return true;
    // The player always counts; pass-through counts only with echo on, and the metronome only with
    // one of its switches on.
    std::vector<const owl::TComboBox*> inUse{&m_player};
    if (m_echo.IsChecked()) inUse.push_back(&m_passThrough);
    if (m_metronomeRecord.IsChecked() || m_metronomePlay.IsChecked()) inUse.push_back(&m_metronome);
    const auto mappers =
        std::count_if(inUse.begin(), inUse.end(), [](const owl::TComboBox* list) { return IsMapper(*list); });
    // Player on the mapper and echo through a direct device gives 1 of 2, which is mixed; 0 of 2
    // and 2 of 2 are not.
    const bool mixed = mappers > 0 && mappers < static_cast<std::ptrdiff_t>(inUse.size());
    if (!mixed || m_context == nullptr) return true;
    return ConfirmMixedMapperDevices(*m_context);
}

}  // namespace zt::dlg
