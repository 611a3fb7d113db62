#pragma once
// The main window's edit dialogs for notes and MIDI events. Each runs its dialog and, on OK,
// applies it inside its own undo operation; each answers whether the dialog was accepted.
// The dialogs implement it and the application installs it in the context
// (zt::IContext::SetNoteEditor); with none installed nothing opens.

#include <memory>

class EventImpl;
class Note;

namespace zt {

class INoteEditor {
public:
    virtual ~INoteEditor() = default;

    virtual bool EditNote(const std::shared_ptr<Note>& note) = 0;
    virtual bool EditAccidental(const std::shared_ptr<Note>& note) = 0;
    // The dialog of the event's stored object type.
    virtual bool EditEvent(const std::shared_ptr<EventImpl>& event) = 0;
};

}  // namespace zt
