#include "dlg/channelpressuredlg.h"

#include <cerrno>
#include <cstdlib>

#include "core/helpers.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "dlg/midieventedit.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "notes/channelpressure.h"

namespace zt::dlg {

namespace {

constexpr int kLargestDataByte = 127;

}  // namespace

std::optional<int> ParseMidiByte(const std::string& text, bool hex) {
    const std::string number = TrimCopy(text, kBlanksAndTabs);
    if (number.empty()) return std::nullopt;
    const char* begin = number.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, hex ? 16 : 0);
    if (end == begin || errno != 0) return std::nullopt;
    if (end != begin + number.size()) return std::nullopt;
    if (value < 0 || value > kLargestDataByte) return std::nullopt;
    return static_cast<int>(value);
}

void ChannelPressureDlg::DoTransferData(const owl::TTransferInfo& info, ChannelPressureArgs& args) {
    owl::TransferEditData(info, m_beat, args.beat);
    owl::TransferEditData(info, m_pressure, args.pressure);
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
}

bool ChannelPressureDlg::CanClose() {
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat) &&
           CheckMidiByteEdit(this, m_pressure, "Pressure", m_hex);
}

bool EditChannelPressure(IContext& context, const std::shared_ptr<ChannelPressure>& event) {
    const auto song = context.GetSong();
    if (!event || !song || IsSongPlaying(context)) return false;
    const bool hex = MidiEventsShownInHex(context);
    auto bytes = TwoDataBytes(*event);
    ChannelPressureArgs args{BeatText(*song, event->GetTick()), FormatMidiByte(hex, bytes[0]),
                             TrackNames(*song, event->GetTrack())};
    if (ChannelPressureDlg(context.GetMainWindowHandle(), args, hex).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    const auto pressure = ParseMidiByte(args.pressure, hex);
    if (!tick || !pressure) return false;
    bytes[0] = static_cast<std::uint8_t>(*pressure);
    ApplyEventEdit(context, *song, event, "Edit Channel Pressure", *tick, args.tracks.GetSelString(), bytes);
    return true;
}

}  // namespace zt::dlg
