#include "song/octavelines.h"

#include "core/isong.h"
#include "song/ioctaveline.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"

namespace zt {

OctaveLines::OctaveLines(const NoteList& list) {
    for (const auto& [object, line] : list.OctaveLineEntries()) {
        const auto stave = object->GetStave();
        if (!stave || line->CoveredEnd() <= object->GetTick()) continue;
        // The list holds them by tick: each stave's spans come in order of their starts.
        m_spans[stave.get()].push_back({object->GetTick(), line->CoveredEnd(), line->SoundingShift()});
    }
}

int OctaveLines::ShiftAt(const Stave& stave, int tick) const {
    const auto spans = m_spans.find(&stave);
    if (spans == m_spans.end()) return 0;
    for (const Span& span : spans->second) {
        if (span.start > tick) break;
        if (tick < span.end) return span.shift;
    }
    return 0;
}

int OctaveLines::SoundingPitch(const MusicObjectImpl& note, int written) const {
    const auto stave = note.GetStave();
    return written + (stave ? ShiftAt(*stave, note.GetTick()) : 0);
}

int OctaveShiftAt(const NoteList& list, const Stave& stave, int tick) {
    for (const auto& [object, line] : list.OctaveLineEntries()) {
        // In list order, by tick: the lines after the tick start too late.
        if (object->GetTick() > tick) break;
        if (tick < line->CoveredEnd() && object->GetStave().get() == &stave) return line->SoundingShift();
    }
    return 0;
}

int OctaveShiftOver(const ISong& song, const MusicObjectImpl& note) {
    const auto* list = song.GetNoteList();
    const auto stave = note.GetStave();
    return list && stave ? OctaveShiftAt(*list, *stave, note.GetTick()) : 0;
}

int SoundingPitch(const ISong& song, const MusicObjectImpl& note) {
    return note.GetPitch() + OctaveShiftOver(song, note);
}

}  // namespace zt
