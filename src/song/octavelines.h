#pragma once
// The octave lines of a song, stave by stave, for the readers that turn written notes into
// sound: a note that starts under an 8va line sounds an octave above its written step, one
// under an 8vb line an octave below it.

#include <unordered_map>
#include <vector>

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
    [[nodiscard]] bool empty() const { return m_spans.empty(); }

private:
    struct Span {
        int start;
        int end;
        int shift;
    };
    std::unordered_map<const Stave*, std::vector<Span>> m_spans;
};

}  // namespace zt
