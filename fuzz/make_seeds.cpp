// Writes the small songs the song-file and clipboard fuzz runs start from:
//
//     zt_fuzz_seeds OUTPUT [GUITAR_CHORD_LIST]
//
// A fuzz run's speed follows its inputs' size, and the example songs repeat the same few kinds
// of record over eight bars. These hold each kind a few times in one or two bars: staves joined
// and braced, tracks, signatures, tempi, notes, chords, beams, ties, slurs, texts, lyrics and
// chord names (with their diagrams when the chord list is given).

#include <filesystem>
#include <memory>
#include <vector>

#include "core/context.h"
#include "generate/examplesongs.h"
#include "generate/songbuilder.h"
#include "generate/songwriter.h"

namespace fs = std::filesystem;

namespace {

using zt::Context;
using zt::songs::SongBuilder;
using zt::songs::Tone;

constexpr int kCrotchet = SongBuilder::kCrotchet;
constexpr int kQuaver = kCrotchet / 2;
enum Step { kC, kD, kE, kF, kG, kA, kB };

// A bar of a sung melody over block chords: beamed quavers, lyrics, a chord name, a title.
void BuildSungBar(Context& context) {
    SongBuilder song(context);
    auto melodyStave = song.AddStave("Melody", 0);
    auto chordStave = song.AddStave("Chords", 1, true);
    auto melody = song.AddTrack("Melody", 0, 73, "Flute");
    auto chords = song.AddTrack("Chords", 1, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    song.AddTempo(0, 100);
    song.AddKey(melodyStave, 0, 0);
    song.AddKey(chordStave, 0, -1);
    context.SetSongTitle("Seed");
    song.AddText(melody, 5250, 600, "Seed", 1, SongBuilder::kAlignCentre);
    auto first = song.AddNote(melody, melodyStave, 0, Tone(kE, 4), kQuaver);
    auto second = song.AddNote(melody, melodyStave, kQuaver, Tone(kG, 4), kQuaver);
    song.Beam({first, second});
    song.AddLyric(melody, melodyStave, 0, "la");
    auto third = song.AddNote(melody, melodyStave, kCrotchet, Tone(kC, 5), kCrotchet);
    song.AddLyric(melody, melodyStave, kCrotchet, "lo");
    song.AddNote(melody, melodyStave, 2 * kCrotchet, Tone(kB, 4), 2 * kCrotchet, false);
    song.Slur(first, third);
    song.AddChordName(melody, melodyStave, 0, "C");
    song.AddChordName(melody, melodyStave, 2 * kCrotchet, "G7");
    song.AddChord(chords, chordStave, 0, {Tone(kC, 3), Tone(kE, 3), Tone(kG, 3)}, 4 * kCrotchet, false);
}

// Two bars in 3/4 on two braced staves: a tie over the bar line, a tempo change, a key change.
void BuildTiedBars(Context& context) {
    SongBuilder song(context);
    auto right = song.AddStave("Right Hand", 0);
    auto left = song.AddStave("Left Hand", 1, true);
    auto piano = song.AddTrack("Piano", 0, 0, "Piano");
    auto bass = song.AddTrack("Piano Left", 0, 0, "Piano");
    song.AddTimeSignature(0, 3, 4);
    song.AddTempo(0, 88);
    song.AddKey(right, 0, 1);
    song.AddKey(left, 0, 1);
    const int bar = 3 * kCrotchet;
    std::vector<std::shared_ptr<Note>> quavers;
    for (int i = 0; i < 4; ++i)
        quavers.push_back(song.AddNote(piano, right, i * kQuaver, Tone(kG + i % 3, 4), kQuaver));
    song.Beam(quavers);
    auto held = song.AddNote(piano, right, 2 * kCrotchet, Tone(kD, 5), kCrotchet);
    song.AddTimeSignature(bar, 2, 4);
    song.AddTempo(bar, 60);
    song.AddKey(right, bar, -2);
    auto tied = song.AddNote(piano, right, bar, Tone(kD, 5), kCrotchet);
    song.Tie(held, tied);
    song.AddNote(bass, left, 0, Tone(kG, 2), kCrotchet, true);
    song.AddChord(bass, left, kCrotchet, {Tone(kB, 2), Tone(kD, 3)}, 2 * kCrotchet, false);
    song.AddNote(bass, left, bar, Tone(kD, 3), 2 * kCrotchet, true);
}

}  // namespace

int main(int argc, char** argv) {
    return zt::songs::RunSongWriter(argc, argv, "zt_fuzz_seeds", [](const fs::path& output, const auto& write) {
        return write(output / "seed-sung-bar.ztw", BuildSungBar) && write(output / "seed-tied-bars.ztw", BuildTiedBars) &&
               write(output / "seed-two-long-bars.ztw", [](Context& context) { zt::songs::BuildLongSong(context, 2); });
    });
}
