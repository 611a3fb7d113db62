/*
 * Reads and checks MIDI data bytes typed in a dialog, and writes an accepted edit back to its
 * event. CheckMidiByteEdit takes the rule from ParseMidiByte and adds only the message and the
 * focus. ApplyEventEdit checks nothing itself, so its data must have been checked before.
 */
#include "dlg/midieventedit.h"

#include <cerrno>
#include <cstdlib>

#include "core/appsettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourceids.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/edit.h"
#include "platform/kit/resource.h"

namespace zt::dlg {

namespace {

constexpr int kLargestDataByte = 127;

}  // namespace

std::optional<int> ParseMidiByte(const std::string& text, bool hex) {
    const std::string number = TrimCopy(text, kBlanksAndTabs);
    if (number.empty()) return std::nullopt;
    const char* begin = number.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    // Base 0 follows the C prefixes, so "010" is 8 and "0x10" is 16; in base 16 a plain "10" is
    // 16.
    const long value = std::strtol(begin, &end, hex ? 16 : 0);
    if (end == begin || errno != 0) return std::nullopt;
    // Trailing characters, as in "12a", are refused.
    if (end != begin + number.size()) return std::nullopt;
    if (value < 0 || value > kLargestDataByte) return std::nullopt;
    return static_cast<int>(value);
}

bool MidiEventsShownInHex(const IContext& context) {
    const auto* settings = context.GetAppSettings();
    return settings != nullptr && settings->midiEventsInHex;
}

bool CheckMidiByteEdit(owl::TWindow* dialog, owl::TEdit& edit, const std::string& name, bool hex) {
    if (ParseMidiByte(edit.GetText(), hex)) return true;
    const std::string range = hex ? " must be between values 0x00 and 0x7F." : " must be between values 0 and 127.";
    ::MessageBox(dialog, name + range, owl::LoadString(ids::kProductNameString), MB_OK);
    edit.SetFocus();
    return false;
}

EventImpl::Data TwoDataBytes(const EventImpl& event) {
    auto bytes = event.GetData();
    bytes.resize(2, 0);
    return bytes;
}

void ApplyEventEdit(IContext& context, ISong& song, const std::shared_ptr<EventImpl>& event,
                    const std::string& undoText, int tick, const std::string& trackName, const EventImpl::Data& data,
                    bool operationOpen) {
    if (!operationOpen) song.StartNewOperation(undoText);
    // The undo object is built before the three changes so that it can hold the event as it was.
    event->BuildUndoObject();
    event->MoveToTick(tick);
    event->SetTrackByName(trackName);
    event->SetData(data);
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(event));
    }
}

}  // namespace zt::dlg
