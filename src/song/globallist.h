#pragma once
// The song's list of time signatures, tempos, markers, pads, scale regions and bar-line
// objects ("globalslist").

#include <memory>

#include "song/notelist.h"

class GlobalList : public NoteList {
public:
    GlobalList(zt::IContext* context, zt::INotifier* notifier, zt::IUndoManager* undoManager);
    ~GlobalList() override;
};

std::unique_ptr<GlobalList> CreateGlobalList(zt::IContext* context, zt::INotifier* notifier,
                                             zt::IUndoManager* undoManager);
