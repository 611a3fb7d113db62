#pragma once
// Event grabbers: each walks one source of the song once and hands out, one call at a time,
// the next MIDI note or event to be sounded. The player asks GetEvent to look at the next
// one and GrabNext to take it. A range (from, to) with to > from admits from <= tick < to;
// otherwise every tick from `from` on.

#include <memory>

#include "song/notelist.h"

class MusicObjectImpl;
class Stave;
class Track;

namespace zt {
class ISelectList;
}

// The MIDI notes and events of every visible track, in list order.
class TrackListEventGrabber {
public:
    explicit TrackListEventGrabber(const NoteList& noteList);
    virtual ~TrackListEventGrabber() = default;
    TrackListEventGrabber(const TrackListEventGrabber&) = delete;
    TrackListEventGrabber& operator=(const TrackListEventGrabber&) = delete;

    // Takes the next event; empty when the source has nothing more in range.
    virtual std::shared_ptr<MusicObjectImpl> GrabNext(int from, int to);
    // Looks at the next event without taking it.
    std::shared_ptr<MusicObjectImpl> GetEvent(int from, int to);

protected:
    // Whether an event in range belongs to this grabber's play.
    virtual bool Passes(const MusicObjectImpl& object) const;
    // The held event, emptied; or empty when none is held.
    std::shared_ptr<MusicObjectImpl> TakeHeld();

private:
    const NoteList& m_noteList;
    NoteList::Entries::const_iterator m_position;
    std::shared_ptr<MusicObjectImpl> m_held;
};

// The MIDI notes and events of one track, shown or hidden.
class CTrkLstGetEventsOnTrack : public TrackListEventGrabber {
public:
    CTrkLstGetEventsOnTrack(const NoteList& noteList, std::shared_ptr<Track> track);

protected:
    bool Passes(const MusicObjectImpl& object) const override;

private:
    std::shared_ptr<Track> m_track;
};

// The MIDI notes and events of visible tracks written on one stave.
class CTrkLstGetEventsOnStave : public TrackListEventGrabber {
public:
    CTrkLstGetEventsOnStave(const NoteList& noteList, std::shared_ptr<Stave> stave);

protected:
    bool Passes(const MusicObjectImpl& object) const override;

private:
    std::shared_ptr<Stave> m_stave;
};

// The selected MIDI notes and events in selection order, whatever their tick, track or stave.
class CSelLstGetEvents : public TrackListEventGrabber {
public:
    CSelLstGetEvents(const NoteList& noteList, const zt::ISelectList& selection);

    std::shared_ptr<MusicObjectImpl> GrabNext(int from, int to) override;
    // The tick of the earliest selected object when made, 0 for an empty selection.
    int GetStartTick() const { return m_startTick; }

private:
    const zt::ISelectList& m_selection;
    std::size_t m_selectionPosition = 0;
    int m_startTick = 0;
};
