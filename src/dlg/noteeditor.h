#pragma once
// The main window's Edit Note command and the edit dialogs of notes and MIDI events as the
// model reaches them through the context.

#include <memory>

#include "notes/inoteeditor.h"

class Note;

namespace zt {
class IContext;
}

namespace zt::dlg {

struct EditNoteArgs;

// The largest sideways offset, in the user's unit, that the note dialogs accept: the given
// limit, or less where the unit is so large that more would not fit the song file.
[[nodiscard]] double SidewaysOffsetLimit(double limit, double unitsFactor);

// The record of dialog 4015 as the Edit Note command fills it from the note.
[[nodiscard]] EditNoteArgs NoteArgsOf(IContext& context, const Note& note);
// Runs dialog 4015 on the note; on OK, in the operation "Edit Note", hands it the record with
// the list choices as values. False, changing nothing, on Cancel or while the song plays.
bool EditNote(IContext& context, const std::shared_ptr<Note>& note);

class NoteEditor : public INoteEditor {
public:
    explicit NoteEditor(IContext& context) : m_context(context) {}

    bool EditNote(const std::shared_ptr<Note>& note) override;
    bool EditAccidental(const std::shared_ptr<Note>& note) override;
    // Channel pressure has its dialog here; the other events' dialogs are not part of the
    // program yet, so they answer false.
    bool EditEvent(const std::shared_ptr<EventImpl>& event) override;

private:
    IContext& m_context;
};

}  // namespace zt::dlg
