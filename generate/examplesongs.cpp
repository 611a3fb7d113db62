/*
 * Composes four songs through SongBuilder, mostly from tables of diatonic steps and durations.
 * Each function makes a local SongBuilder, which puts a new song into the context, and adds the
 * staves and tracks first because later calls take them as arguments. Signatures, texts and notes
 * follow, placed at absolute ticks counted from the start of the song. Nothing is returned: the
 * finished song stays in the context for the caller to save.
 */
#include "generate/examplesongs.h"

#include <array>
#include <string>
#include <vector>

#include "generate/songbuilder.h"
#include "notes/note.h"

namespace zt::songs {

namespace {

// With 240 ticks to the crotchet, the four lengths come to 120, 240, 480 and 960 ticks.
constexpr int kQuaver = SongBuilder::kCrotchet / 2;
constexpr int kCrotchet = SongBuilder::kCrotchet;
constexpr int kMinim = 2 * kCrotchet;
constexpr int kSemibreve = 4 * kCrotchet;

// The order matters: it gives the values 0 to 6 that Tone adds to the octave, and the code below
// compares steps with kE and wraps them modulo 7.
enum Step { kC, kD, kE, kF, kG, kA, kB };

// Page places in page units (1/50 mm) on A4 with 25 mm margins: the title centred above the
// music, the lines under it at the margins.
constexpr int kPageCentre = 5250;
// A4 is 210 mm wide, so the left margin lies at 25 * 50 = 1250 and the right one at (210 - 25) *
// 50 = 9250.
constexpr int kLeftMargin = 1250;
constexpr int kRightMargin = 9250;
constexpr int kTitleLine = 600;
constexpr int kSubtitleLine = 850;

using NotePtr = std::shared_ptr<Note>;

}  // namespace

void BuildPrototypeSong(Context& context) {
    SongBuilder song(context);
    auto stave = song.AddStave("Treble Clef", 0);
    song.AddTrack("Piano", 0, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    song.AddTempo(0, 120);
    song.AddKey(stave, 0, 0);
    context.SetSongTitle("Untitled Composition");
}

// Walks the bars with a running tick, so the durations in each bar must add up to a semibreve: the
// first has 2 * 120 + 3 * 240 = 960. A shorter or longer bar would push every later bar, with its
// chord, off the bar lines.
void BuildMelodyWithChords(Context& context) {
    SongBuilder song(context);
    auto melodyStave = song.AddStave("Melody", 0);
    auto chordStave = song.AddStave("Chords", 1, true);
    auto melody = song.AddTrack("Melody", 0, 73, "Flute");
    auto chords = song.AddTrack("Chords", 1, 0, "Piano");
    song.AddTimeSignature(0, 4, 4);
    song.AddTempo(0, 100);
    song.AddKey(melodyStave, 0, 0);
    song.AddKey(chordStave, 0, 0);
    context.SetSongTitle("Evening Song");
    context.SetComposer("Zentavo examples");
    song.AddText(melody, kPageCentre, kTitleLine, "Evening Song", 1, SongBuilder::kAlignCentre);
    song.AddText(melody, kRightMargin, kSubtitleLine, "Words and music: Zentavo examples", 1, SongBuilder::kAlignRight);

    // An empty lyric marks a note that gets no syllable of its own. The pointer must not be null,
    // since its first character is read.
    struct Beat {
        int step;
        int octave;
        int duration;
        const char* lyric;
    };
    // Two beats of quavers are beamed and sung to one syllable; each bar ends on a longer note.
    const std::vector<std::vector<Beat>> bars = {
        {{kE, 4, kQuaver, "Now"},
         {kG, 4, kQuaver, ""},
         {kC, 5, kCrotchet, "the"},
         {kB, 4, kCrotchet, "day"},
         {kG, 4, kCrotchet, "ends,"}},
        {{kA, 4, kQuaver, "the"}, {kG, 4, kQuaver, ""}, {kF, 4, kCrotchet, "light"}, {kE, 4, kMinim, "fades,"}},
        {{kD, 4, kQuaver, "and"},
         {kF, 4, kQuaver, ""},
         {kA, 4, kCrotchet, "birds"},
         {kG, 4, kCrotchet, "are"},
         {kF, 4, kCrotchet, "still"}},
        {{kE, 4, kCrotchet, "a-"}, {kD, 4, kCrotchet, "cross"}, {kG, 4, kMinim, "vale."}},
        {{kE, 4, kQuaver, "Rest"},
         {kG, 4, kQuaver, ""},
         {kC, 5, kCrotchet, "my"},
         {kD, 5, kCrotchet, "heart,"},
         {kE, 5, kCrotchet, "till"}},
        {{kD, 5, kQuaver, "the"}, {kC, 5, kQuaver, ""}, {kA, 4, kCrotchet, "morn-"}, {kF, 4, kMinim, "ing"}},
        {{kE, 4, kQuaver, "calls"},
         {kG, 4, kQuaver, ""},
         {kD, 4, kCrotchet, "us"},
         {kB, 3, kCrotchet, "to"},
         {kD, 4, kCrotchet, "the"}},
        {{kC, 4, kSemibreve, "day."}},
    };
    // Both tables are read with the index of bars, so a bar added above needs an entry in each.
    const std::array<const char*, 8> names = {"C", "F", "Dm", "G", "C", "F", "G7", "C"};
    const std::array<std::array<int, 3>, 8> triads = {{{kC, kE, kG},
                                                       {kF, kA, kC},
                                                       {kD, kF, kA},
                                                       {kG, kB, kD},
                                                       {kC, kE, kG},
                                                       {kF, kA, kC},
                                                       {kG, kB, kF},
                                                       {kC, kE, kG}}};
    int tick = 0;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        // Kept because tick already stands at the next bar when the chord name and the chord are
        // added.
        const int barStart = tick;
        std::vector<NotePtr> quavers;
        for (const Beat& beat : bars[bar]) {
            auto note = song.AddNote(melody, melodyStave, tick, Tone(beat.step, beat.octave), beat.duration);
            if (*beat.lyric != '\0') song.AddLyric(melody, melodyStave, tick, beat.lyric);
            if (beat.duration == kQuaver) quavers.push_back(note);
            tick += beat.duration;
        }
        // All quavers of a bar go under one beam, so a bar must not hold two separate groups. The
        // fourth and the last bar have none and skip this.
        if (quavers.size() > 1) song.Beam(quavers);
        song.AddChordName(melody, melodyStave, barStart, names[bar]);
        const auto& triad = triads[bar];
        // Close position in the bass clef's octave, the fifth below the root for the last two.
        const int octave = 3;
        // A root above E drops an octave to stay the lowest note: F becomes Tone(3, 2) = 24, under
        // C at 28 and A at 33, where octave 3 would put it at 31, above the C.
        song.AddChord(
            chords, chordStave, barStart,
            {Tone(triad[0], octave - (triad[0] > kE ? 1 : 0)), Tone(triad[1], octave), Tone(triad[2], octave)},
            kSemibreve, false);
    }
}

// Each bar's ticks come from its number: bar 2 starts at 2 * 720 = 1440, its four quavers fill the
// first 480 ticks and the crotchet the other 240.
void BuildPianoPiece(Context& context) {
    SongBuilder song(context);
    auto right = song.AddStave("Right Hand", 0);
    auto left = song.AddStave("Left Hand", 1, true);
    auto piano = song.AddTrack("Piano", 0, 0, "Piano");
    auto bass = song.AddTrack("Piano Left", 0, 0, "Piano");
    song.AddTimeSignature(0, 3, 4);
    song.AddTempo(0, 88);
    song.AddKey(right, 0, 1);
    song.AddKey(left, 0, 1);
    context.SetSongTitle("Little Waltz in G");
    context.SetComposer("Zentavo examples");
    song.AddText(piano, kPageCentre, kTitleLine, "Little Waltz in G", 1, SongBuilder::kAlignCentre);
    song.AddText(piano, kLeftMargin, kSubtitleLine, "Gently, with a lilt");
    song.AddText(piano, kRightMargin, kSubtitleLine, "Zentavo examples", 1, SongBuilder::kAlignRight);

    // Right hand: a beamed quaver figure, then a crotchet; every second bar's last note is
    // tied into the next bar.
    const std::array<std::array<int, 5>, 8> figures = {{{kG, kB, kD, kB, kA},
                                                        {kA, kC, kE, kC, kB},
                                                        {kB, kD, kG, kD, kA},
                                                        {kA, kC, kD, kC, kB},
                                                        {kG, kB, kD, kG, kE},
                                                        {kE, kG, kC, kG, kD},
                                                        {kD, kF, kA, kF, kG},
                                                        {kG, kB, kD, kB, kG}}};
    const std::array<int, 8> roots = {kG, kA, kG, kD, kG, kC, kD, kG};
    const int barLength = 3 * kCrotchet;
    // tieFrom is the note waiting to be tied into the next bar, null when there is none;
    // phraseStart is the first note of the current four-bar slur.
    NotePtr tieFrom;
    NotePtr phraseStart;
    for (int bar = 0; bar < 8; ++bar) {
        const int start = bar * barLength;
        const auto& figure = figures[bar];
        std::vector<NotePtr> beamed;
        // C and D are taken from octave 5 and the other steps from octave 4, which keeps the
        // figures close together: the first runs G, B, D, B as tones 39, 41, 43, 41.
        for (int i = 0; i < 4; ++i)
            beamed.push_back(song.AddNote(piano, right, start + i * kQuaver, Tone(figure[i], figure[i] < kE ? 5 : 4),
                                          kQuaver));
        song.Beam(beamed);
        // Must come before the reset below, as tieFrom still holds the previous bar's last note
        // here.
        if (tieFrom) song.Tie(tieFrom, beamed.front());
        if (bar % 4 == 0) phraseStart = beamed.front();
        auto last = song.AddNote(piano, right, start + 4 * kQuaver, Tone(figure[4], figure[4] < kE ? 5 : 4), kCrotchet);
        tieFrom.reset();
        // The octave follows from the step alone, so equal steps mean equal tones: bar 0 ends on A
        // and bar 1 begins on it. The test on bar keeps bar + 1 inside the table.
        if (bar % 2 == 0 && bar < 7 && figures[bar + 1][0] == figure[4]) tieFrom = last;
        if (bar % 4 == 3) song.Slur(phraseStart, last);

        // Left hand: the root, then the chord twice.
        const int root = roots[bar];
        song.AddNote(bass, left, start, Tone(root, 2), kCrotchet, true);
        // The modulo wraps the third and fifth back into octave 3, so the chords stay within tones
        // 28 to 34. On G that gives 32, 34 and 29, with the D below the root.
        for (int beat = 1; beat < 3; ++beat)
            song.AddChord(bass, left, start + beat * kCrotchet,
                          {Tone(root, 3), Tone((root + 2) % 7, 3), Tone((root + 4) % 7, 3)}, kCrotchet, false);
    }
}

// A count of zero or less leaves a song with staves, tracks, signatures and title but no notes.
void BuildLongSong(Context& context, int bars) {
    SongBuilder song(context);
    auto right = song.AddStave("Right Hand", 0);
    auto left = song.AddStave("Left Hand", 1, true);
    auto piano = song.AddTrack("Piano", 0, 0, "Piano");
    auto bass = song.AddTrack("Bass", 1, 32, "Bass");
    song.AddTimeSignature(0, 4, 4);
    song.AddTempo(0, 120);
    song.AddKey(right, 0, -2);
    song.AddKey(left, 0, -2);
    context.SetSongTitle("A Long Song");

    const std::array<int, 8> scale = {kC, kD, kE, kF, kG, kA, kB, kC};
    // The eighth place of the scale is the upper C, hence octave 5. Bar 1 climbs from D, tone 36,
    // to that C at 42, and its last note wraps round to the lower C at 35.
    auto toneAt = [&](int bar, int index) { return Tone(scale[(bar + index) % 8], (bar + index) % 8 == 7 ? 5 : 4); };
    NotePtr lastOfBar;
    for (int bar = 0; bar < bars; ++bar) {
        const int start = bar * kSemibreve;
        std::vector<NotePtr> quavers;
        for (int i = 0; i < 8; ++i) {
            // Every fourth bar ends on the next bar's first pitch, so that a tie joins them.
            const int tone = i == 7 && bar % 4 == 0 ? toneAt(bar + 1, 0) : toneAt(bar, i);
            // Stems go up for the first four quavers and down for the rest, matching the two
            // beams, so that no beam mixes directions.
            quavers.push_back(song.AddNote(piano, right, start + i * kQuaver, tone, kQuaver, i < 4));
        }
        song.Beam({quavers.begin(), quavers.begin() + 4});
        song.Beam({quavers.begin() + 4, quavers.end()});
        // The first bar to get here is bar 1, so lastOfBar is already set. Bar 0 ended on
        // toneAt(1, 0) = 36, the very tone bar 1 starts with.
        if (bar % 4 == 1) song.Tie(lastOfBar, quavers.front());
        song.Slur(quavers[1], quavers[6]);
        lastOfBar = quavers.back();
        // Modulo 7 leaves out the upper C in the eighth place; bar 0 plays C, E, G, B.
        for (int beat = 0; beat < 4; ++beat)
            song.AddNote(bass, left, start + beat * kCrotchet, Tone(scale[(bar + beat * 2) % 7], 2), kCrotchet, true);
        // The page is counted from the bars, not taken from the layout: bar 16 puts "Section 2" on
        // page 2.
        if (bar % 16 == 0)
            song.AddText(piano, kLeftMargin, kSubtitleLine, "Section " + std::to_string(bar / 16 + 1), bar / 16 + 1);
    }
}

}  // namespace zt::songs
