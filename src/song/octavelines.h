#pragma once
// The octave lines of a song, stave by stave, for the readers that turn written notes into
// sound: a note that starts under an 8va line sounds an octave above its written step, one
// under an 8vb line an octave below it. The pitch a note sounds is its written pitch plus that
// shift, for playback, the export and every field that shows or plays a note's pitch.

#include <unordered_map>
#include <vector>

class ISong;
class MusicObjectImpl;
class NoteList;
class Stave;

namespace zt {

class OctaveLines {
public:
    // Reads the list's octave lines once; the object asks nothing of the list afterwards.
    explicit OctaveLines(const NoteList& list);

    // The semitones a note of the stave starting at the tick sounds from its written step: 12,
    // -12, or 0 where no octave line covers it (the first line listed wins where two overlap).
    [[nodiscard]] int ShiftAt(const Stave& stave, int tick) const;
    // The pitch the note sounds when its written step spells the pitch given.
    [[nodiscard]] int SoundingPitch(const MusicObjectImpl& note, int written) const;
    [[nodiscard]] bool empty() const { return m_spans.empty(); }

private:
    struct Span {
        int start;
        int end;
        int shift;
    };
    std::unordered_map<const Stave*, std::vector<Span>> m_spans;
};

// The same shift for one place, read from the list's octave lines as they stand now: for the
// readers that ask about one note, where building an OctaveLines would read the whole list.
[[nodiscard]] int OctaveShiftAt(const NoteList& list, const Stave& stave, int tick);
// The shift over the note: that of its stave at its tick, 0 for a note of no stave.
[[nodiscard]] int OctaveShiftOver(const ISong& song, const MusicObjectImpl& note);
// The pitch the note sounds: its written pitch (MusicObjectImpl::GetPitch) plus the shift
// over it.
[[nodiscard]] int SoundingPitch(const ISong& song, const MusicObjectImpl& note);

}  // namespace zt
