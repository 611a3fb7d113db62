#include "generate/examplesongs.h"

#include <array>
#include <string>
#include <vector>

#include "generate/songbuilder.h"
#include "notes/note.h"

namespace zt::songs {

namespace {

constexpr int Quaver = SongBuilder::Crotchet / 2;
constexpr int Crotchet = SongBuilder::Crotchet;
constexpr int Minim = 2 * Crotchet;
constexpr int Semibreve = 4 * Crotchet;

enum Step { C, D, E, F, G, A, B };

// Page places in page units (1/50 mm) on A4 with 25 mm margins: the title centred above the
// music, the lines under it at the margins.
constexpr int PageCentre = 5250;
constexpr int LeftMargin = 1250;
constexpr int RightMargin = 9250;
constexpr int TitleLine = 600;
constexpr int SubtitleLine = 850;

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
    song.AddText(melody, PageCentre, TitleLine, "Evening Song", 1, SongBuilder::AlignCentre);
    song.AddText(melody, RightMargin, SubtitleLine, "Words and music: Zentavo examples", 1, SongBuilder::AlignRight);

    struct Beat {
        int step;
        int octave;
        int duration;
        const char* lyric;
    };
    // Two beats of quavers are beamed and sung to one syllable; each bar ends on a longer note.
    const std::vector<std::vector<Beat>> bars = {
        {{E, 4, Quaver, "Now"}, {G, 4, Quaver, ""}, {C, 5, Crotchet, "the"}, {B, 4, Crotchet, "day"}, {G, 4, Crotchet, "ends,"}},
        {{A, 4, Quaver, "the"}, {G, 4, Quaver, ""}, {F, 4, Crotchet, "light"}, {E, 4, Minim, "fades,"}},
        {{D, 4, Quaver, "and"}, {F, 4, Quaver, ""}, {A, 4, Crotchet, "birds"}, {G, 4, Crotchet, "are"}, {F, 4, Crotchet, "still"}},
        {{E, 4, Crotchet, "a-"}, {D, 4, Crotchet, "cross"}, {G, 4, Minim, "vale."}},
        {{E, 4, Quaver, "Rest"}, {G, 4, Quaver, ""}, {C, 5, Crotchet, "my"}, {D, 5, Crotchet, "heart,"}, {E, 5, Crotchet, "till"}},
        {{D, 5, Quaver, "the"}, {C, 5, Quaver, ""}, {A, 4, Crotchet, "morn-"}, {F, 4, Minim, "ing"}},
        {{E, 4, Quaver, "calls"}, {G, 4, Quaver, ""}, {D, 4, Crotchet, "us"}, {B, 3, Crotchet, "to"}, {D, 4, Crotchet, "the"}},
        {{C, 4, Semibreve, "day."}},
    };
    const std::array<const char*, 8> names = {"C", "F", "Dm", "G", "C", "F", "G7", "C"};
    const std::array<std::array<int, 3>, 8> triads = {{{C, E, G}, {F, A, C}, {D, F, A}, {G, B, D},
                                                       {C, E, G}, {F, A, C}, {G, B, F}, {C, E, G}}};
    int tick = 0;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const int barStart = tick;
        std::vector<NotePtr> quavers;
        for (const Beat& beat : bars[bar]) {
            auto note = song.AddNote(melody, melodyStave, tick, Tone(beat.step, beat.octave), beat.duration);
            if (*beat.lyric != '\0') song.AddLyric(melody, melodyStave, tick, beat.lyric);
            if (beat.duration == Quaver) quavers.push_back(note);
            tick += beat.duration;
        }
        if (quavers.size() > 1) song.Beam(quavers);
        song.AddChordName(melody, melodyStave, barStart, names[bar]);
        const auto& triad = triads[bar];
        // Close position in the bass clef's octave, the fifth below the root for the last two.
        const int octave = 3;
        song.AddChord(chords, chordStave, barStart,
                      {Tone(triad[0], octave - (triad[0] > E ? 1 : 0)), Tone(triad[1], octave),
                       Tone(triad[2], octave)},
                      Semibreve, false);
    }
}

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
    song.AddText(piano, PageCentre, TitleLine, "Little Waltz in G", 1, SongBuilder::AlignCentre);
    song.AddText(piano, LeftMargin, SubtitleLine, "Gently, with a lilt");
    song.AddText(piano, RightMargin, SubtitleLine, "Zentavo examples", 1, SongBuilder::AlignRight);

    // Right hand: a beamed quaver figure, then a crotchet; every second bar's last note is
    // tied into the next bar.
    const std::array<std::array<int, 5>, 8> figures = {{{G, B, D, B, A},
                                                        {A, C, E, C, B},
                                                        {B, D, G, D, A},
                                                        {A, C, D, C, B},
                                                        {G, B, D, G, E},
                                                        {E, G, C, G, D},
                                                        {D, F, A, F, G},
                                                        {G, B, D, B, G}}};
    const std::array<int, 8> roots = {G, A, G, D, G, C, D, G};
    const int barLength = 3 * Crotchet;
    NotePtr tieFrom;
    NotePtr phraseStart;
    for (int bar = 0; bar < 8; ++bar) {
        const int start = bar * barLength;
        const auto& figure = figures[bar];
        std::vector<NotePtr> beamed;
        for (int i = 0; i < 4; ++i)
            beamed.push_back(song.AddNote(piano, right, start + i * Quaver, Tone(figure[i], figure[i] < E ? 5 : 4),
                                          Quaver, false));
        song.Beam(beamed);
        if (tieFrom) song.Tie(tieFrom, beamed.front());
        if (bar % 4 == 0) phraseStart = beamed.front();
        auto last = song.AddNote(piano, right, start + 4 * Quaver, Tone(figure[4], figure[4] < E ? 5 : 4), Crotchet);
        tieFrom.reset();
        if (bar % 2 == 0 && bar < 7 && figures[bar + 1][0] == figure[4]) tieFrom = last;
        if (bar % 4 == 3) song.Slur(phraseStart, last);

        // Left hand: the root, then the chord twice.
        const int root = roots[bar];
        song.AddNote(bass, left, start, Tone(root, 2), Crotchet, true);
        for (int beat = 1; beat < 3; ++beat)
            song.AddChord(bass, left, start + beat * Crotchet, {Tone(root, 3), Tone((root + 2) % 7, 3), Tone((root + 4) % 7, 3)},
                          Crotchet, false);
    }
}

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

    const std::array<int, 8> scale = {C, D, E, F, G, A, B, C};
    auto toneAt = [&](int bar, int index) { return Tone(scale[(bar + index) % 8], (bar + index) % 8 == 7 ? 5 : 4); };
    NotePtr lastOfBar;
    for (int bar = 0; bar < bars; ++bar) {
        const int start = bar * Semibreve;
        std::vector<NotePtr> quavers;
        for (int i = 0; i < 8; ++i) {
            // Every fourth bar ends on the next bar's first pitch, so that a tie joins them.
            const int tone = i == 7 && bar % 4 == 0 ? toneAt(bar + 1, 0) : toneAt(bar, i);
            quavers.push_back(song.AddNote(piano, right, start + i * Quaver, tone, Quaver, i < 4));
        }
        song.Beam({quavers.begin(), quavers.begin() + 4});
        song.Beam({quavers.begin() + 4, quavers.end()});
        if (bar % 4 == 1) song.Tie(lastOfBar, quavers.front());
        song.Slur(quavers[1], quavers[6]);
        lastOfBar = quavers.back();
        for (int beat = 0; beat < 4; ++beat)
            song.AddNote(bass, left, start + beat * Crotchet, Tone(scale[(bar + beat * 2) % 7], 2), Crotchet, true);
        if (bar % 16 == 0)
            song.AddText(piano, LeftMargin, SubtitleLine, "Section " + std::to_string(bar / 16 + 1), bar / 16 + 1);
    }
}

}  // namespace zt::songs
