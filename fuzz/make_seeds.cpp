// Writes the small songs the song-file and clipboard fuzz runs start from, and the small MIDI
// files of the MIDI-file run (in OUTPUT/midi):
//
//     zt_fuzz_seeds OUTPUT [GUITAR_CHORD_LIST]
//
// A fuzz run's speed follows its inputs' size, and the example songs repeat the same few kinds
// of record over eight bars. These hold each kind a few times in one or two bars: staves joined
// and braced, tracks, signatures, tempi, notes, chords, beams, ties, slurs, texts, lyrics and
// chord names (with their diagrams when the chord list is given). The MIDI files hold every
// kind of event the import tells apart, each a few times, in a few hundred bytes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "generate/examplesongs.h"
#include "generate/songbuilder.h"
#include "generate/songwriter.h"
#include "support/smf_bytes.h"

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

// MIDI files are written byte by byte rather than by the program's writer: the seeds hold what
// that writer never writes (running status, a note-off as a note-on of velocity 0, format 0,
// unknown and ignored meta events, a note that never ends).
using MidiTrack = zt::test::SmfTrackBytes;

bool WriteMidiFile(const fs::path& path, std::uint16_t format, std::uint16_t division,
                   const std::vector<MidiTrack>& tracks) {
    const zt::test::SmfBytes file = zt::test::SmfFileBytes(format, division, tracks);
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "zt_fuzz_seeds: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// A conductor track with every meta event, then a melody with lyrics and every channel message.
bool WriteEveryEvent(const fs::path& folder) {
    MidiTrack conductor;
    conductor.Meta(0, 0x00, {0, 1})
        .Text(0, 0x03, "Seed; Composer")
        .Text(0, 0x02, "(c) Seed")
        .Text(0, 0x01, "A remark")
        .Meta(0, 0x58, {3, 2, 24, 8})
        .Meta(0, 0x59, {0xFE, 0})
        .Meta(0, 0x51, {0x07, 0xA1, 0x20})
        .Meta(0, 0x54, {0x60, 0, 3, 0, 0})
        .Text(0, 0x06, "Intro")
        .Meta(0, 0x7F, {0x00, 0x00, 0x41, 0x01})
        .Meta(0, 0x0A, {1, 2})
        .Meta(1440, 0x58, {2, 2, 24, 8})
        .Meta(0, 0x59, {3, 1})
        .Meta(0, 0x51, {0x0F, 0x42, 0x40})
        .Text(0, 0x07, "Cue")
        .End(0);
    MidiTrack melody;
    melody.Text(0, 0x03, "Flute")
        .Text(0, 0x04, "Concert flute")
        .Meta(0, 0x20, {0})
        .Meta(0, 0x21, {0})
        .Channel(0, 0xC0, {73})
        .Channel(0, 0xB0, {7, 100})
        .Channel(0, 0xB0, {10, 64})
        .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Channel(0, 0x90, {64, 80})
        .Text(0, 0x05, "la")
        .Running(240, {67, 80})
        .Running(0, {64, 0})
        .Text(0, 0x05, "lo")
        .Channel(240, 0x80, {67, 64})
        .Channel(0, 0x90, {72, 90})
        .Channel(120, 0xE0, {0x00, 0x48})
        .Channel(120, 0xD0, {70})
        .Channel(0, 0xA0, {72, 60})
        .Channel(240, 0x80, {72, 0})
        .SysEx(0, {0xF3, 1}, 0xF7)
        .Channel(0, 0x90, {71, 80})
        .Channel(0, 0xB0, {64, 127})
        .Channel(960, 0x80, {71, 0})
        .Channel(0, 0xB0, {64, 0})
        .Channel(0, 0x90, {74, 80})
        .Running(480, {74, 0})
        .End(0);
    return WriteMidiFile(folder / "seed-every-event.mid", 1, 480, {conductor, melody});
}

// One format 0 track on three channels: the channel texts that name patches, a bass line,
// chords, drums, a triplet and a note whose end never comes.
bool WriteChannels(const fs::path& folder) {
    MidiTrack track;
    track.Text(0, 0x03, "Band")
        .Text(0, 0x01, "C1-P41 Violin")
        .Text(0, 0x01, "C2-P33 Bass")
        .Meta(0, 0x58, {4, 2, 24, 8})
        .Meta(0, 0x59, {1, 0})
        .Meta(0, 0x51, {0x09, 0x27, 0xC0})
        .Channel(0, 0x90, {79, 80})
        .Channel(0, 0x91, {31, 80})
        .Channel(0, 0x99, {36, 100})
        .Running(0, {42, 90})
        .Channel(32, 0x91, {31, 0})
        .Channel(0, 0x89, {36, 0})
        .Running(0, {42, 0})
        .Channel(64, 0x80, {79, 0})
        .Channel(0, 0x90, {76, 70})
        .Running(0, {79, 70})
        .Running(0, {83, 70})
        .Channel(0, 0x91, {43, 70})
        .Channel(96, 0x80, {76, 0})
        .Running(0, {79, 0})
        .Running(0, {83, 0})
        .Channel(0, 0x90, {78, 70})
        .Running(32, {78, 0})
        .Running(0, {79, 70})
        .Running(32, {79, 0})
        .Running(0, {81, 70})
        .Running(32, {81, 0})
        .Channel(0, 0x81, {43, 0})
        .Channel(0, 0x90, {74, 70})
        .End(192);
    return WriteMidiFile(folder / "seed-channels.mid", 0, 96, {track});
}

// Piano hands on two tracks, the left named as a bass, a tie-long note over a bar line, a key
// with sharps and one with flats, a minor key, an empty track and a track of texts only.
bool WriteHands(const fs::path& folder) {
    MidiTrack conductor;
    conductor.Meta(0, 0x58, {6, 3, 36, 8}).Meta(0, 0x59, {0xFB, 1}).Meta(0, 0x51, {0x06, 0x1A, 0x80}).End(0);
    MidiTrack right;
    right.Text(0, 0x03, "Right Hand")
        .Channel(0, 0x90, {70, 80})
        .Channel(90, 0x80, {70, 0})
        .Channel(0, 0x90, {73, 80})
        .Channel(45, 0x80, {73, 0})
        .Channel(0, 0x90, {75, 80})
        .Channel(225, 0x80, {75, 0})
        .Channel(0, 0x90, {77, 80})
        .Channel(360, 0x80, {77, 0})
        .End(0);
    MidiTrack left;
    left.Text(0, 0x03, "Left Hand Bass")
        .Channel(0, 0x91, {34, 70})
        .Running(0, {41, 70})
        .Channel(180, 0x81, {34, 0})
        .Running(0, {41, 0})
        .Channel(0, 0x91, {39, 70})
        .Channel(180, 0x81, {39, 0})
        .End(0);
    MidiTrack empty;
    empty.Text(0, 0x03, "Empty").End(0);
    MidiTrack words;
    words.Text(0, 0x03, "Words").Text(0, 0x05, "Ah").Text(90, 0x06, "Verse").End(0);
    return WriteMidiFile(folder / "seed-hands.mid", 1, 120, {conductor, right, left, empty, words});
}

}  // namespace

int main(int argc, char** argv) {
    return zt::songs::RunSongWriter(argc, argv, "zt_fuzz_seeds", [](const fs::path& output, const auto& write) {
        return write(output / "seed-sung-bar.ztw", BuildSungBar) &&
               write(output / "seed-tied-bars.ztw", BuildTiedBars) &&
               write(output / "seed-two-long-bars.ztw",
                     [](Context& context) { zt::songs::BuildLongSong(context, 2); }) &&
               WriteEveryEvent(output / "midi") && WriteChannels(output / "midi") && WriteHands(output / "midi");
    });
}
