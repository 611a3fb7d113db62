#include "notation/marker.h"

Marker::Marker(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
               zt::IUndoManager* undoManager, int tick, unsigned code, int objectType)
    : NotationObject(context, song, notifier, undoManager, {}, {}, tick, -1, objectType, NoteFlags{}, false, 0, 0, 0,
                     0, 0, {}, false),
      m_code(code) {}

void Marker::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const Marker*>(&snapshot)) m_code = other->m_code;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<Marker> CreateMarker(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                     zt::INotifier* notifier, zt::IUndoManager* undoManager, int tick, unsigned code) {
    return std::make_shared<Marker>(context, song, notifier, undoManager, tick, code);
}
