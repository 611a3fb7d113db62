#include "notation/repeatstart.h"

std::shared_ptr<RepeatStart> CreateRepeatStart(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
                             zt::IUndoManager* undoManager, int tick) {
    return std::make_shared<RepeatStart>(context, song, notifier, undoManager, tick);
}
