#include "notation/repeatend.h"

std::shared_ptr<RepeatEnd> CreateRepeatEnd(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick) {
    return std::make_shared<RepeatEnd>(context, song, notifier, undoManager, tick);
}
