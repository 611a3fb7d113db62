#include "dlg/pitchwheeldlg.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "dlg/channelpressuredlg.h"
#include "dlg/midieventedit.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "notes/pitchwheel.h"

namespace zt::dlg {

void PitchWheelDlg::DoTransferData(const owl::TTransferInfo& info, PitchWheelArgs& args) {
    owl::TransferEditData(info, m_beat, args.beat);
    owl::TransferEditData(info, m_data1, args.data1);
    owl::TransferEditData(info, m_data2, args.data2);
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
}

bool PitchWheelDlg::CanClose() {
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat) &&
           CheckMidiByteEdit(this, m_data1, "Data 1", m_hex) && CheckMidiByteEdit(this, m_data2, "Data 2", m_hex);
}

bool EditPitchWheel(IContext& context, const std::shared_ptr<PitchWheel>& event) {
    const auto song = context.GetSong();
    if (!event || !song || IsSongPlaying(context)) return false;
    const bool hex = MidiEventsShownInHex(context);
    auto bytes = TwoDataBytes(*event);
    PitchWheelArgs args{BeatText(*song, event->GetTick()), FormatMidiByte(hex, bytes[0]), FormatMidiByte(hex, bytes[1]),
                        TrackNames(*song, event->GetTrack())};
    if (PitchWheelDlg(context.GetMainWindowHandle(), args, hex).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    const auto data1 = ParseMidiByte(args.data1, hex);
    const auto data2 = ParseMidiByte(args.data2, hex);
    if (!tick || !data1 || !data2) return false;
    bytes[0] = static_cast<std::uint8_t>(*data1);
    bytes[1] = static_cast<std::uint8_t>(*data2);
    ApplyEventEdit(context, *song, event, "Edit Pitch Wheel", *tick, args.tracks.GetSelString(), bytes);
    return true;
}

}  // namespace zt::dlg
