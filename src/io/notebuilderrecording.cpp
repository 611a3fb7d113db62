// The step-recording half of the note builder: a note played on the keyboard is entered at
// the marker with the editing tool's note value and looks, as if placed with the note tool.
#include "io/notebuilder.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "core/undorecordingpause.h"
#include "display/displaylist.h"
#include "song/notelist.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::io {

StepNoteStyle NoteBuilder::CurrentStepNoteStyle() const {
    StepNoteStyle style = m_stepNoteStyle ? m_stepNoteStyle() : StepNoteStyle{};
    // No note value chosen: a crotchet rather than a note of no length.
    if (style.length <= 0 && m_context) style.length = m_context->GetCrotchetDuration();
    return style;
}

bool NoteBuilder::FinishStepRecorded(const PendingNote& pending, int& noteCounter) {
    if (!m_song || !m_context) return false;
    const auto track = m_song->GetTrackList()->GetCurrentTrack();
    const auto stave = m_song->GetStaveList()->GetCurrentStave();
    if (!track) return false;
    const auto slotTrack = TrackAt(pending.slot);
    const StepNoteStyle style = CurrentStepNoteStyle();
    const int marker = m_context->GetMarkerTick();
    // The played channel stays on the note unless the track's own is asked for or is 0.
    const bool trackChannel = m_usePresetChannel || (slotTrack && slotTrack->GetChannel() == 0);
    std::shared_ptr<Note> note;
    {
        UndoRecordingPause pause(m_context->GetUndoManager());
        note = CreateNote(zt::ModelServices{m_context, m_song, m_context->GetNotifier(), m_context->GetUndoManager()},
                          track, stave,
                          {.tick = marker < 0 ? 0 : marker,
                           .tone = pending.tone,
                           .flags = {.m_sharpOrFlat = pending.sign.accidental},
                           .channel = trackChannel ? BaseNoteImpl::kTrackChannel : pending.channel},
                          {.duration = style.length,
                           .velocity = pending.velocity,
                           .patch = pending.patch,
                           .stemDirection = style.stemDirection,
                           .headKind = style.headKind,
                           .articulation = style.articulation,
                           .afterTouches = pending.afterTouches});
    }
    if (!note) return false;
    // Each note can be taken back on its own, as one placed with the note tool.
    m_song->StartNewOperation("add note");
    m_song->GetNoteList()->Attach(note);
    if (static_cast<std::size_t>(pending.slot) < m_finished.size())
        ++m_finished[static_cast<std::size_t>(pending.slot)];
    if (m_channelFix && slotTrack) slotTrack->SetChannel(pending.channel);
    ++noteCounter;
    if (auto* display = m_context->GetDisplayList()) display->AddObjects(note->CreateDisplayObjects());
    return true;
}

}  // namespace zt::io
