#include "notation/doublebar.h"

std::shared_ptr<DoubleBar> CreateDoubleBar(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick) {
    return std::make_shared<DoubleBar>(context, song, notifier, undoManager, tick);
}
