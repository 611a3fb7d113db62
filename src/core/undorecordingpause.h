#pragma once
// Suspends undo recording for a scope: the objects' own records stay out of the undo list
// while a step that is covered otherwise (a snapshot, an undo step) runs. Recording comes back
// as it was found, so a caller that had switched it off keeps it off.

#include "core/iundomanager.h"

namespace zt {

class UndoRecordingPause {
public:
    explicit UndoRecordingPause(IUndoManager* manager)
        : m_manager(manager), m_wasEnabled(manager && manager->IsEnabled()) {
        if (m_manager) m_manager->Enable(false);
    }
    ~UndoRecordingPause() {
        if (m_manager) m_manager->Enable(m_wasEnabled);
    }
    UndoRecordingPause(const UndoRecordingPause&) = delete;
    UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

private:
    IUndoManager* m_manager;
    bool m_wasEnabled;
};

}  // namespace zt
