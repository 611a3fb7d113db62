#include "dlg/midieventedit.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourceids.h"
#include "dlg/channelpressuredlg.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/edit.h"
#include "platform/kit/resource.h"

namespace zt::dlg {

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
    event->BuildUndoObject();
    event->MoveToTick(tick);
    event->SetTrackByName(trackName);
    event->SetData(data);
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(event));
    }
}

}  // namespace zt::dlg
