#include "notation/endofsong.h"

EndOfSong::EndOfSong(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                     zt::IUndoManager* undoManager, int tick)
    : JumpImpl(context, song, notifier, undoManager, tick, ObjectType) {}

void EndOfSong::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const EndOfSong*>(&snapshot)) {
        m_ignore = other->m_ignore;
        m_endOfPart = other->m_endOfPart;
        m_endOfSong = other->m_endOfSong;
        m_justifySystem = other->m_justifySystem;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<EndOfSong> CreateEndOfSong(zt::IContext* context, const std::weak_ptr<ISong>& song,
                                           zt::INotifier* notifier, zt::IUndoManager* undoManager, int tick) {
    return std::make_shared<EndOfSong>(context, song, notifier, undoManager, tick);
}
