#include "song/keysiglist.h"

KeySigList::KeySigList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager)
    : NoteList(context, notifier, undoManager) {}

KeySigList::~KeySigList() = default;

KeySigList::Entry KeySigList::Add(const Entry& object, int mode) { return NoteList::Add(object, mode); }

int KeySigList::Attach(const Entry& object) { return NoteList::Attach(object); }

std::unique_ptr<KeySigList> CreateKeySigList(zt::IContext* context, zt::INotifier* notifier,
                                             zt::IUndoManager* undoManager) {
    return std::make_unique<KeySigList>(context, notifier, undoManager);
}
