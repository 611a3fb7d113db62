#pragma once
// Suspends undo recording for a scope: the objects' own records stay out of the undo list
// while a step that is covered otherwise (a snapshot, an undo step) runs.

#include "core/iundomanager.h"

namespace zt {

class UndoRecordingPause {
public:
    explicit UndoRecordingPause(IUndoManager* manager) : m_manager(manager) {
        if (m_manager) m_manager->Enable(false);
    }
    ~UndoRecordingPause() {
        if (m_manager) m_manager->Enable(true);
    }
    UndoRecordingPause(const UndoRecordingPause&) = delete;
    UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

private:
    IUndoManager* m_manager;
};

}  // namespace zt
