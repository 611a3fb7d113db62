#pragma once
// The base of the marks drawn as bar lines across every stave of their line: end of song,
// repeat start, repeat end and double bar. They sit in the global list and change neither
// play nor export order.

#include <memory>

#include "notation/notationobject.h"
#include "song/listtype.h"

template <typename Derived>
class JumpImpl : public NotationObject<Derived, zt::GlobalsListType> {
public:
    JumpImpl(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
             zt::IUndoManager* undoManager, int tick, int objectType)
        : NotationObject<Derived, zt::GlobalsListType>(context, song, notifier, undoManager, {}, {}, tick, -1,
                                                       objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false) {}

    void Dump(std::ostream&) const override {}
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override {
        MusicObjectImpl::RestoreBaseUndoData(snapshot);
    }
};
