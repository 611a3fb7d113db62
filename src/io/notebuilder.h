#pragma once
// Notes from MIDI note-on and note-off messages: a note-on opens a pending note, the matching
// note-off gives it its length and puts the finished note into the song. Used by the MIDI
// import, one builder per file track.
//
// Overlapping notes of one key and channel pair first in, first out; a note-off prefers the
// oldest pending note whose note-on velocity equals its own. Two note-ons of one key and
// channel at one tick make one note, ended by the later of their note-offs. Notes still pending when the
// builder goes never reach the song: the caller ends them (EndAllPending) or drops them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/notetonerange.h"
#include "core/tones.h"
#include "notes/note.h"
#include "song/notelist.h"

class ISong;
class Stave;
class Track;

namespace zt {
class IContext;
}

namespace zt::io {

// A note's accidental code and whether its sign is drawn: a sign that an earlier note of the bar
// already wrote is kept on the note, unseen, so that the note's pitch holds by itself.
struct NoteSign {
    // Implicit: a bare code is a drawn sign, as recording gives it.
    NoteSign(int code, bool drawn = true) : accidental(code), shown(drawn) {}
    int accidental;
    bool shown;
};

// A note put into the song, with the fields it was made with, kept at hand so that going
// through many notes need not visit each in the heap. The note belongs to the song.
struct MadeNote {
    Note* note;
    const Stave* stave;
    const Track* track;
    int tick;
    int tone;
    int sign;
    bool shown;
    // The pitch it was played at, its key number.
    int pitch;
};

class INoteBuilder {
public:
    virtual ~INoteBuilder() = default;

    // The slots are the caller's and must outlive the builder; a slot may be empty. Finished
    // notes go into the song given, or the context's current song when none is.
    virtual void Init(IContext* context, std::span<const std::shared_ptr<Track>> tracks,
                      std::span<const std::shared_ptr<Stave>> staves, std::shared_ptr<ISong> song = nullptr) = 0;
    // Drops the pending notes.
    virtual void Release() = 0;
    [[nodiscard]] virtual int GetPendingCount() const = 0;
    // status is 0x80 or 0x90; velocity 0 on a note-on ends a note. noteCounter grows by one
    // for every note put into the song. Notes are finished where they were played (the import,
    // real-time recording), or with recording set (step recording) at the marker with the
    // editing tool's note (NoteBuilder::SetStepNoteStyle), each as an undo operation of its
    // own. False when the tone is out of range, a note-off found nothing to end, or the
    // finished note could not be made.
    virtual bool AddNote(int tick, int key, int tone, int velocity, int patch, int channel, int status, int slot,
                         NoteSign sign, int& noteCounter, bool allowDoubleDotted, bool recording, bool import) = 0;
    // Polyphonic after-touch on the oldest pending note of the key and channel; always true.
    virtual bool AddAfterTouch(IContext* context, int tick, int key, int tone, int channel, int value) = 0;
    // A key signature at a note's own tick spells it, even when its event comes after the
    // note-on: the pending notes struck at the tick take the spelling of their key (indexed by
    // MIDI key number) in its key.
    virtual void RespellPendingAt(int tick, const std::array<ToneAndSharpOrFlat, 128>& spelling) = 0;
};

// What a step-recorded note takes from the editing tools: the current note value's length in
// ticks (0 while none is chosen) and its stem, articulation and head (Note's codes).
struct StepNoteStyle {
    int length = 0;
    int stemDirection = Note::kStemUp;
    int articulation = Note::kNone;
    int headKind = Note::kNormalHead;
};

class NoteBuilder : public INoteBuilder {
public:
    explicit NoteBuilder(NoteToneRange toneRange = {}) : m_toneRange(toneRange) {}
    ~NoteBuilder() override = default;

    void Init(IContext* context, std::span<const std::shared_ptr<Track>> tracks,
              std::span<const std::shared_ptr<Stave>> staves, std::shared_ptr<ISong> song = nullptr) override;
    void Release() override;
    [[nodiscard]] int GetPendingCount() const override { return static_cast<int>(m_pending.size()); }
    bool AddNote(int tick, int key, int tone, int velocity, int patch, int channel, int status, int slot, NoteSign sign,
                 int& noteCounter, bool allowDoubleDotted, bool recording, bool import) override;
    bool AddAfterTouch(IContext* context, int tick, int key, int tone, int channel, int value) override;
    void RespellPendingAt(int tick, const std::array<ToneAndSharpOrFlat, 128>& spelling) override;

    // Ends every pending note at the tick (the end of its track), oldest first; answers how
    // many were put into the song.
    int EndAllPending(int tick, int& noteCounter, bool allowDoubleDotted, bool import);
    // Notes put into the song on the slot's track so far.
    [[nodiscard]] int GetFinishedCount(int slot) const;
    // Finished notes are prepared into the run instead of attached, for the caller to file
    // together (NoteList::Prepare, NoteList::AttachRuns); null attaches each at once.
    void SetAttachRun(NoteList::Run* run) { m_attachRun = run; }
    // Every note put into the song is also listed here, for the caller to go through without a
    // walk of the whole note list; null lists none.
    void SetMadeNotes(std::vector<MadeNote>* made) { m_madeNotes = made; }
    // "Record.ShowNotes": each finished note is drawn at once, so it must be in the list.
    [[nodiscard]] bool ShowsNotesAtOnce() const { return m_showNotes; }
    // Where step-recorded notes find the tool's note; asked at every note. Without it they are
    // crotchets with the new note's looks.
    void SetStepNoteStyle(std::function<StepNoteStyle()> style) { m_stepNoteStyle = std::move(style); }

private:
    struct PendingNote {
        int tick = 0;
        int key = 0;
        int tone = 0;
        int velocity = 0;
        int patch = 0;
        int channel = 0;
        int slot = 0;
        NoteSign sign{1};
        Note::AfterTouches afterTouches;
        // Note-ons of the key at the note's tick: each takes a note-off before the note ends.
        int strikes = 1;
    };
    enum class EndResult { Finished, StillSounding, NoMatch, NotMade };
    [[nodiscard]] static bool Ended(EndResult result) {
        return result == EndResult::Finished || result == EndResult::StillSounding;
    }

    void StartNote(int tick, int key, int tone, int velocity, int patch, int channel, int slot, NoteSign sign);
    EndResult EndNote(int tick, int key, int velocity, int channel, int& noteCounter, bool allowDoubleDotted,
                      bool import);
    bool Finish(const PendingNote& pending, int tick, int& noteCounter, bool allowDoubleDotted, bool import);
    // The step-recording variant of Finish: the note at the marker on the current track and
    // stave, added as an undo operation of its own.
    bool FinishStepRecorded(const PendingNote& pending, int& noteCounter);
    [[nodiscard]] StepNoteStyle CurrentStepNoteStyle() const;
    [[nodiscard]] std::shared_ptr<Track> TrackAt(int slot) const;
    [[nodiscard]] std::shared_ptr<Stave> StaveAt(int slot) const;

    NoteToneRange m_toneRange;
    IContext* m_context = nullptr;
    std::span<const std::shared_ptr<Track>> m_tracks;
    std::span<const std::shared_ptr<Stave>> m_staves;
    std::shared_ptr<ISong> m_song;
    std::vector<PendingNote> m_pending;
    std::vector<int> m_finished;
    NoteList::Run* m_attachRun = nullptr;
    std::vector<MadeNote>* m_madeNotes = nullptr;
    // "Record.UsePresetChannel", "Record.UseDodgyChannelFix", "Record.ShowNotes".
    bool m_usePresetChannel = false;
    bool m_channelFix = true;
    bool m_showNotes = false;
    int m_drumChannels = 0;
    // The recording flag of the AddNote call in progress.
    bool m_stepRecording = false;
    std::function<StepNoteStyle()> m_stepNoteStyle;
};

// Makes a new builder into the owner; it refuses notes outside the range.
void CreateNoteBuilder(std::unique_ptr<INoteBuilder>& owner, NoteToneRange range);

}  // namespace zt::io
