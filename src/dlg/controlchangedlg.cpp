/*
 * Edits a control change on copies of its data: EditMidiEvent formats the position, value, track
 * and controller into a record, runs the dialog, then parses the record and applies everything in
 * one call. The controller is shown by name, and its number is the name's index in the context's
 * list, which both helpers depend on.
 */
#include "dlg/controlchangedlg.h"

#include "core/icontext.h"
#include "core/isong.h"
#include "dlg/midieventedit.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "notes/event.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::dlg {

namespace {

constexpr const char* kEditMidiEventText = "Edit MIDI Event";

owl::TComboBoxData ControllerNamesFor(const IContext& context, int controller) {
    owl::TComboBoxData names;
    const auto list = context.GetControlChangeNames();
    // A controller number of 7 selects the name at index 7; a number beyond the list selects none.
    for (std::size_t i = 0; i < list.size(); ++i) names.AddString(list[i], static_cast<int>(i) == controller);
    return names;
}

// The lowest controller with the chosen name: names may repeat in the list.
int ChosenController(const owl::TComboBoxData& controllers, int unchanged) {
    const auto& names = controllers.GetStrings();
    const std::string& chosen = controllers.GetSelString();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == chosen) return static_cast<int>(i);
    }
    // A chosen text that is not in the list leaves the event's controller as it was.
    return unchanged;
}

}  // namespace

void MidiEventDlg::DoTransferData(const owl::TTransferInfo& info, MidiEventArgs& args) {
    // The base class transfers the beat, value and track; only the controller list is added here.
    DataBytesDlg::DoTransferData(info, args);
    owl::TransferComboBoxData(info, kControllerId, args.controllers);
}

bool EditMidiEvent(IContext& context, const std::shared_ptr<Event>& event) {
    const auto song = context.GetSong();
    if (!event || !song || IsSongPlaying(context)) return false;
    // An event without a track is mended at once, in an operation of its own, so that the
    // change never joins an earlier edit's undo; OK adds the edit to that operation.
    bool operationOpen = false;
    if (!event->GetTrack()) {
        // Without a track list the event stays trackless and no operation is opened yet.
        if (auto* tracks = song->GetTrackList()) {
            song->StartNewOperation(kEditMidiEventText);
            operationOpen = true;
            event->SetTrack(tracks->GetCurrentTrack());
        }
    }
    const bool hex = MidiEventsShownInHex(context);
    auto bytes = TwoDataBytes(*event);
    MidiEventArgs args{BeatText(*song, event->GetTick()), FormatMidiByte(hex, bytes[1]),
                       TrackNames(*song, event->GetTrack()), ControllerNamesFor(context, bytes[0])};
    if (MidiEventDlg(context.GetMainWindowHandle(), args, hex).Execute() != IDOK) return false;
    const auto tick = TickOfBeatText(*song, args.beat);
    // Read in the same base as it was written: "40" means 64 in hex and 40 in decimal.
    const auto value = ParseMidiByte(args.value, hex);
    // Both texts must parse before the event is edited, so a failure leaves no half-made edit.
    if (!tick || !value) return false;
    bytes[0] = static_cast<std::uint8_t>(ChosenController(args.controllers, bytes[0]));
    bytes[1] = static_cast<std::uint8_t>(*value);
    ApplyEventEdit(context, *song, event, kEditMidiEventText, *tick, args.tracks.GetSelString(), bytes, operationOpen);
    return true;
}

}  // namespace zt::dlg
