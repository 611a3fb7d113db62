#pragma once
// Builds songs through the model's own operations, the way the editing tools would: staves,
// tracks, signatures, notes joined by ties, slurs and beams, texts, lyrics and chord names.
// The song generator and the song-file benchmark write what it builds.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"

class Note;
class Song;
class Stave;
class Track;

namespace zt::songs {

// A diatonic step from C (0) to B (6) in an octave (4 holds middle C) as a stored tone.
[[nodiscard]] constexpr int Tone(int step, int octave) {
    return (octave + 1) * 7 + step;
}

// The program's settings at their defaults, a notifier and a context, as at start-up.
struct SongWorld {
    SongWorld();
    std::unique_ptr<Context> context;
};

class SongBuilder {
public:
    static constexpr int kCrotchet = 240;

    // Replaces the context's song by a new empty one and builds into it.
    explicit SongBuilder(Context& context);

    std::shared_ptr<Stave> AddStave(const std::string& title, int clef, bool joinAndBraceToLast = false);
    std::shared_ptr<Track> AddTrack(const std::string& name, int channel, int patch, const std::string& instrument);
    void AddTimeSignature(int tick, int numerator, int denominator);
    void AddTempo(int tick, int beatsPerMinute);
    void AddKey(const std::shared_ptr<Stave>& stave, int tick, int key);

    std::shared_ptr<Note> AddNote(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                                  int tone, int duration, bool stemUp = true);
    // One note per tone at the same tick, all of one length.
    std::vector<std::shared_ptr<Note>> AddChord(const std::shared_ptr<Track>& track,
                                                const std::shared_ptr<Stave>& stave, int tick,
                                                std::initializer_list<int> tones, int duration, bool stemUp = true);
    void Tie(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to);
    void Slur(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to);
    void Beam(const std::vector<std::shared_ptr<Note>>& notes);

    // Text alignments: the anchor at the text's start, centre or end.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 6;
    static constexpr int kAlignRight = 2;
    // A text at (x, y) in page units (1/50 mm from the page's top left corner) on one page
    // (from 1), or with 0 on every page.
    void AddText(const std::shared_ptr<Track>& track, int x, int y, const std::string& text, int page = 1,
                 int alignment = kAlignLeft);
    void AddLyric(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                  const std::string& text);
    // A chord name over the stave; shown with its diagram when the context knows the chord.
    void AddChordName(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick,
                      const std::string& name);

    [[nodiscard]] const std::shared_ptr<Song>& GetSong() const { return m_song; }

private:
    Context& m_context;
    std::shared_ptr<Song> m_song;
    int m_nextStaveNumber = 0;
};

// Writes the context's song as a native song file; false when it could not be written.
bool SaveSong(Context& context, const std::filesystem::path& path);

}  // namespace zt::songs
