#include "song/globallist.h"

GlobalList::GlobalList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager)
    : NoteList(context, notifier, undoManager) {}

GlobalList::~GlobalList() = default;

std::unique_ptr<GlobalList> CreateGlobalList(zt::IContext* context, zt::INotifier* notifier,
                                             zt::IUndoManager* undoManager) {
    return std::make_unique<GlobalList>(context, notifier, undoManager);
}
