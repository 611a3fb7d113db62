#pragma once
// The song's list of key signatures and clefs ("keySiglist").

#include <memory>

#include "song/notelist.h"

class KeySigList : public NoteList {
public:
    KeySigList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager);
    ~KeySigList() override;

    Entry Add(const Entry& object, int mode) override;
    int Attach(const Entry& object) override;
};

std::unique_ptr<KeySigList> CreateKeySigList(zt::IContext* context, zt::INotifier* notifier,
                                             zt::IUndoManager* undoManager);
