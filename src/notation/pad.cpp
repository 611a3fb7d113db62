#include "notation/pad.h"

Pad::Pad(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
         zt::IUndoManager* undoManager, int tick, int width)
    : NotationObject(context, song, notifier, undoManager, {}, {}, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0,
                     0, 0, {}, false),
      m_width(width) {}

void Pad::SetWidth(int width) { ChangeStoring(m_width, width, width < 2 ? 1 : width); }

void Pad::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const Pad*>(&snapshot)) m_width = other->m_width;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<Pad> CreatePad(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                               zt::IUndoManager* undoManager, int tick, int width) {
    return std::make_shared<Pad>(context, song, notifier, undoManager, tick, width);
}
