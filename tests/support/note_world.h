#pragma once
// A real song in a real context with one track and one stave, and notes made on them the
// way MIDI import makes them, listed or not.

#include <memory>
#include <string>

#include "core/iselectlist.h"
#include "notes/note.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/song_world.h"

namespace zt::test {

struct NoteSpec {
    int tick = 0;
    int tone = 35;  // the C that sounds as 60 in C major
    int sharpOrFlat = 1;
    int duration = 240;
    int velocity = 100;
    int channel = 255;
    int stemDirection = Note::kStemUp;
    int graceNote = 0;
    int articulation = Note::kNone;
    int headKind = Note::kNormalHead;
    bool headFlipped = false;
};

struct NoteWorld : SongWorld {
    explicit NoteWorld(const std::string& settings = "", int ticksPerCrotchet = 240)
        : SongWorld(settings, ticksPerCrotchet) {
        track = MakeTrack(zt::ModelServices{&context, {}, &notifier, &Manager()}, "Piano", 3, 0, "Grand Piano", 0, 0,
                          100, 0, TrackFlags(1, true, true, true));
        song->GetTrackList()->AddTrack(track);
        stave = MakeStave(Services(), {}, "Treble", 0);
        song->GetStaveList()->AddStave(stave);
        Forget();
    }

    std::shared_ptr<Note> Make(const NoteSpec& spec = {}) {
        return CreateNote(Services(), track, stave,
                          {.tick = spec.tick,
                           .tone = spec.tone,
                           .flags = {.m_sharpOrFlat = spec.sharpOrFlat},
                           .channel = spec.channel,
                           .graceNote = spec.graceNote},
                          {.duration = spec.duration,
                           .velocity = spec.velocity,
                           .stemDirection = spec.stemDirection,
                           .headFlipped = spec.headFlipped,
                           .headKind = spec.headKind,
                           .articulation = spec.articulation});
    }
    // Made, attached to the note list, and the records and notices forgotten.
    std::shared_ptr<Note> Listed(const NoteSpec& spec = {}) {
        auto note = Make(spec);
        song->GetNoteList()->Attach(note);
        Forget();
        return note;
    }
    // Listed as above, then added to the selection (in the order of the calls).
    std::shared_ptr<Note> Selected(const NoteSpec& spec = {}) {
        auto note = Listed(spec);
        song->GetSelectList()->Add(note, true);
        return note;
    }
    // A new undo operation, so that the next change takes a snapshot.
    void NextOperation() { song->StartNewOperation("Test"); }
    void Forget() {
        Store().ClearUndoList();
        notifier.actions.clear();
        notifier.events.clear();
    }

    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

}  // namespace zt::test
