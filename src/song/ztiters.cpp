/*
 * Hands out sounding events through one shared look-ahead slot. GetEvent fills the slot through
 * the virtual GrabNext, and the next GrabNext empties it before searching on, so looking never
 * loses an event. The grabbers over a note list share the base walk and differ only in Passes,
 * while the selection grabber replaces the walk itself.
 */
#include "song/ztiters.h"

#include "core/iselectlist.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"

namespace {

// (480, 960) admits 480 and 959 but not 960; (480, 0) has no upper end.
bool InRange(int tick, int from, int to) {
    return tick >= from && (to <= from || tick < to);
}

}  // namespace

TrackListEventGrabber::TrackListEventGrabber(const NoteList& noteList)
    : m_noteList(noteList), m_position(noteList.begin()) {}

std::shared_ptr<MusicObjectImpl> TrackListEventGrabber::TakeHeld() {
    auto held = std::move(m_held);
    m_held.reset();
    return held;
}

std::shared_ptr<MusicObjectImpl> TrackListEventGrabber::GrabNext(int from, int to) {
    // A held event is returned without testing it against this call's range.
    if (m_held) return TakeHeld();
    while (m_position != m_noteList.end()) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(m_position->second);
        ++m_position;
        if (!object || object->GetTick() < from || !object->IsMidiNoteOrEvent() || !Passes(*object)) continue;
        // The first event at or past the end of a bounded range ends the stream.
        return InRange(object->GetTick(), from, to) ? object : nullptr;
    }
    return nullptr;
}

std::shared_ptr<MusicObjectImpl> TrackListEventGrabber::GetEvent(int from, int to) {
    if (!m_held) m_held = GrabNext(from, to);
    return m_held;
}

bool TrackListEventGrabber::Passes(const MusicObjectImpl& object) const {
    // An event whose track is gone is passed over.
    auto track = object.GetTrack();
    return track && track->IsVisible();
}

CTrkLstGetEventsOnTrack::CTrkLstGetEventsOnTrack(const NoteList& noteList, std::shared_ptr<Track> track)
    : TrackListEventGrabber(noteList), m_track(std::move(track)) {}

bool CTrkLstGetEventsOnTrack::Passes(const MusicObjectImpl& object) const {
    // The test of m_track keeps a grabber without a track from matching events whose own track is
    // gone.
    return m_track && object.GetTrack() == m_track;
}

CTrkLstGetEventsOnStave::CTrkLstGetEventsOnStave(const NoteList& noteList, std::shared_ptr<Stave> stave)
    : TrackListEventGrabber(noteList), m_stave(std::move(stave)) {}

bool CTrkLstGetEventsOnStave::Passes(const MusicObjectImpl& object) const {
    return TrackListEventGrabber::Passes(object) && object.GetStave() == m_stave;
}

CSelLstGetEvents::CSelLstGetEvents(const NoteList& noteList, const zt::ISelectList& selection)
    : TrackListEventGrabber(noteList), m_selection(selection) {
    if (auto earliest = selection.GetEarliest()) m_startTick = earliest->GetTick();
}

// The range is ignored. Only an index is kept between calls, with size and iterator fetched anew
// each time, so no iterator into the selection has to stay valid.
std::shared_ptr<MusicObjectImpl> CSelLstGetEvents::GrabNext(int, int) {
    if (auto held = TakeHeld()) return held;
    const auto count = static_cast<std::size_t>(m_selection.size());
    while (m_selectionPosition < count) {
        auto entry = *(m_selection.begin() + static_cast<std::ptrdiff_t>(m_selectionPosition));
        ++m_selectionPosition;
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (object && object->IsMidiNoteOrEvent()) return object;
    }
    return nullptr;
}
