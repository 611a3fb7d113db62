#pragma once
// What the dialogs of a channel event share: the event's position, its data bytes written in
// the base the user chose, and its track; and the launcher of the dialogs whose edits hold the
// event's data bytes in order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/icontext.h"
#include "core/isong.h"
#include "dlg/midieventedit.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "platform/kit/comboboxdata.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

// The controls of a dialog over the record Args with N data byte edits.
template <typename Args, std::size_t N>
struct DataBytesLayout {
    // A data byte's edit: its control, the name OK's message gives it and its text in the record.
    struct ByteEdit {
        int id;
        const char* name;
        std::string Args::*text;
    };

    int resourceId;
    int beatId;
    int trackId;
    std::array<ByteEdit, N> bytes;
};

// A dialog over a record with a beat text (beat), the byte texts its layout names and the track
// names (tracks).
template <typename ArgsType, std::size_t N>
class DataBytesDlg : public owl::TTransferDialog<ArgsType> {
public:
    using Args = ArgsType;
    using Layout = DataBytesLayout<Args, N>;

    // hex: how the data bytes are written, so that OK can read them back.
    DataBytesDlg(owl::TWindow* parent, Args& args, bool hex, const Layout& layout)
        : owl::TTransferDialog<Args>(parent, layout.resourceId, args),
          m_layout(layout),
          m_hex(hex),
          m_beat(this, layout.beatId) {
        for (std::size_t i = 0; i < N; ++i) m_bytes[i] = std::make_unique<owl::TEdit>(this, layout.bytes[i].id);
    }

    // A beat that is no position, or a text that is no data byte, keeps the dialog open: a
    // value above 127 would be sent as a status byte.
    bool CanClose() override {
        if (!owl::TTransferDialog<Args>::CanClose() || !CheckBeatEdit(this, m_beat)) return false;
        for (std::size_t i = 0; i < N; ++i) {
            if (!CheckMidiByteEdit(this, *m_bytes[i], m_layout.bytes[i].name, m_hex)) return false;
        }
        return true;
    }

protected:
    void DoTransferData(const owl::TTransferInfo& info, Args& args) override {
        owl::TransferEditData(info, m_beat, args.beat);
        for (std::size_t i = 0; i < N; ++i) owl::TransferEditData(info, *m_bytes[i], args.*m_layout.bytes[i].text);
        owl::TransferComboBoxData(info, m_layout.trackId, args.tracks);
    }

private:
    Layout m_layout;
    bool m_hex;
    owl::TEdit m_beat;
    std::array<std::unique_ptr<owl::TEdit>, N> m_bytes;
};

// Runs the dialog Dlg on the event, its byte edits showing the event's data bytes from the
// first; on OK, in the operation undoText, moves the event to the beat, puts it on the chosen
// track and stores the bytes typed (two in all, 0 for one the event lacked, as every channel
// event keeps two). False, changing nothing, on Cancel or while the song plays.
template <typename Dlg>
bool EditDataBytes(IContext& context, const std::shared_ptr<EventImpl>& event, const std::string& undoText) {
    const auto song = context.GetSong();
    if (!event || !song || IsSongPlaying(context)) return false;
    const bool hex = MidiEventsShownInHex(context);
    auto bytes = TwoDataBytes(*event);
    const auto& edits = Dlg::kLayout.bytes;
    typename Dlg::Args args{};
    args.beat = BeatText(*song, event->GetTick());
    for (std::size_t i = 0; i < edits.size(); ++i) args.*edits[i].text = FormatMidiByte(hex, bytes[i]);
    args.tracks = TrackNames(*song, event->GetTrack());
    if (Dlg(context.GetMainWindowHandle(), args, hex).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    if (!tick) return false;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const auto value = ParseMidiByte(args.*edits[i].text, hex);
        if (!value) return false;
        bytes[i] = static_cast<std::uint8_t>(*value);
    }
    ApplyEventEdit(context, *song, event, undoText, *tick, args.tracks.GetSelString(), bytes);
    return true;
}

}  // namespace zt::dlg
