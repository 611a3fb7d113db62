#pragma once
// What the MIDI event launchers share: how the user wants data bytes shown, and applying an
// accepted edit to the event as one undoable operation.

#include <memory>
#include <optional>
#include <string>

#include "notes/eventimpl.h"

class ISong;

namespace owl {
class TEdit;
class TWindow;
}  // namespace owl

namespace zt {
class IContext;
}

namespace zt::dlg {

// A MIDI data byte typed by the user: base 16 when hex is shown, else decimal, or octal or
// hexadecimal by their C prefixes; empty for anything but a whole number 0..127.
[[nodiscard]] std::optional<int> ParseMidiByte(const std::string& text, bool hex);

// "Preferences.UseHexForMidiEvents": data bytes shown as 0x.. and typed in base 16.
[[nodiscard]] bool MidiEventsShownInHex(const IContext& context);

// OK's check of a data byte edit: true when its text is a data byte 0..127 in the base shown;
// else a message box owned by the dialog says "<name> must be between values ...", the focus
// goes to the edit and the answer is false.
bool CheckMidiByteEdit(owl::TWindow* dialog, owl::TEdit& edit, const std::string& name, bool hex);

// The event's data bytes cut or padded with 0 to the two bytes of a channel message.
[[nodiscard]] EventImpl::Data TwoDataBytes(const EventImpl& event);

// In a new operation named undoText (or the one already opened for this edit): moves the
// event to the tick, puts it on the track of that name, stores the data and announces the
// change.
void ApplyEventEdit(IContext& context, ISong& song, const std::shared_ptr<EventImpl>& event,
                    const std::string& undoText, int tick, const std::string& trackName, const EventImpl::Data& data,
                    bool operationOpen = false);

}  // namespace zt::dlg
