#include "notation/keysig.h"

#include <cstdlib>

KeySig::KeySig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
               zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick, const KeyRecord& key,
               int playStartOffset)
    : NotationObject(context, song, notifier, undoManager, {}, stave, tick, -1, ObjectType, NoteFlags{}, false, 0, 0,
                     playStartOffset, 0, 0, {}, false),
      m_key(key) {}

int KeySig::GetAccidentalCount() const { return std::abs(m_key.key); }

void KeySig::SetKey(const KeyRecord& key) {
    if (const auto track = GetTrack(); track && !track->IsEditable()) return;
    if (key.key == m_key.key && key.companion == m_key.companion) return;
    BuildUndoObject();
    m_key.key = key.key;
    m_key.companion = key.companion;
    FireAction(2);
}

void KeySig::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const KeySig*>(&snapshot)) {
        m_key.key = other->m_key.key;
        m_key.companion = other->m_key.companion;
    }
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::shared_ptr<KeySig> CreateKeySig(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                                     zt::IUndoManager* undoManager, const std::weak_ptr<Stave>& stave, int tick,
                                     const KeyRecord& key, int playStartOffset) {
    return std::make_shared<KeySig>(context, song, notifier, undoManager, stave, tick, key, playStartOffset);
}
