#pragma once
// Standard MIDI Files shaped like the ones people import: an orchestral score exported by a
// notation program, a recorded piano piece and a type-0 file with every channel in one track.
// Each is made from a fixed pseudo-random sequence, so every call returns the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zt::bench {

using SongBytes = std::vector<std::uint8_t>;

// A conductor track (title, key signature and tempo changes, time signature changes, markers)
// and 32 instrument tracks over 16 channels: melodies, divisi chords, bass lines, harp
// arpeggios, timpani and drums, with controllers on the ticks the notes start on. `scale` 1
// holds about 60,000 notes; 2 plays the score twice over, twice the size.
[[nodiscard]] SongBytes OrchestralSong(int scale = 1);

// One track of a recorded piano piece: a right hand over the treble staff's range and a left
// hand over the bass staff's, played slightly off the beat, note-offs as zero-velocity
// note-ons with running status, and the sustain pedal changed every bar.
[[nodiscard]] SongBytes PianoSong();

// Type 0: sixteen channels of an ensemble merged into the one track, with their program
// changes and controllers.
[[nodiscard]] SongBytes TypeZeroSong();

// A format 1 file of that many tracks (at most 65,535, as the header holds): a conductor track
// and then tracks of two notes each, every one named, as an export of a large score split into
// one track a part and a voice.
[[nodiscard]] SongBytes ManyTracksSong(int trackCount);

struct NamedSong {
    std::string fileName;
    SongBytes bytes;
};

// Every song above with a file name for it: orchestral.mid, orchestral-double.mid, piano.mid,
// type0.mid.
[[nodiscard]] std::vector<NamedSong> RealisticSongs();

// The song of that file name, or empty bytes when there is none: the names above, and
// "many-tracks-N.mid" for ManyTracksSong(N).
[[nodiscard]] SongBytes RealisticSong(const std::string& fileName);

// Writes the song of that file name into the folder under that name; answers its path.
std::filesystem::path WriteRealisticSong(const std::filesystem::path& folder, const std::string& fileName);

// The bytes of the file at that path or, when there is no such file, the generated song of that
// file name; empty when neither is there.
[[nodiscard]] SongBytes SongFileOrGenerated(const std::string& path);

// A file to open for that path: the path itself when the file is there, else the generated song
// of its file name written into the folder; empty when neither is there or the file cannot be
// written.
[[nodiscard]] std::filesystem::path SongFileToOpen(const std::string& path, const std::filesystem::path& folder);

// The song a benchmark program runs on, set once by its main.
struct BenchInput {
    std::string name = "orchestral.mid";
    SongBytes bytes;
};
BenchInput& TheInput();

}  // namespace zt::bench
