#include "notation/notationclasses.h"

#include "notation/marker.h"
#include "song/notationfactory.h"

namespace zt {

void InstallNotationClasses() {
    NotationFactory factory;
    factory.createMarker = [](IContext* context, const std::weak_ptr<ISong>& song, INotifier* notifier,
                              IUndoManager* undoManager, int tick, unsigned code) -> std::shared_ptr<MusicObjectImpl> {
        return CreateMarker(context, song, notifier, undoManager, tick, code);
    };
    InstallNotationFactory(std::move(factory));
}

}  // namespace zt
