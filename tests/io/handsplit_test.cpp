// One part played by two hands on one track: whether it needs a treble and a bass stave, and
// which notes each hand's stave takes.

#include "io/handsplit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using zt::io::HandNote;

constexpr int kCrotchet = 240;
constexpr int kQuaver = kCrotchet / 2;
constexpr int kSemiquaver = kCrotchet / 4;

// A line of notes of one length, one after another from `tick`.
void AddLine(std::vector<HandNote>& notes, int tick, int length, std::initializer_list<int> pitches) {
    for (const int pitch : pitches) {
        notes.push_back({tick, tick + length, pitch});
        tick += length;
    }
}

void AddChord(std::vector<HandNote>& notes, int tick, int length, std::initializer_list<int> pitches) {
    for (const int pitch : pitches) notes.push_back({tick, tick + length, pitch});
}

// The notes the split gives the lower stave, by pitch in the order given.
std::vector<int> LowerPitches(const std::vector<HandNote>& notes) {
    const auto lower = zt::io::SplitBetweenHands(notes, kCrotchet);
    std::vector<int> pitches;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (lower[i]) pitches.push_back(notes[i].pitch);
    return pitches;
}

TEST(HandSplitTest, OnlyAPartOfTwoHandsFarApartNeedsTwoStaves) {
    std::vector<HandNote> piano;
    // A bass minim under a melody of crotchets two octaves and more above it, four bars.
    for (int bar = 0; bar < 4; ++bar) {
        AddChord(piano, bar * 4 * kCrotchet, 2 * kCrotchet, {43});
        AddChord(piano, (bar * 4 + 2) * kCrotchet, 2 * kCrotchet, {48});
        AddLine(piano, bar * 4 * kCrotchet, kCrotchet, {72, 74, 76, 71});
    }
    std::vector<HandNote> cello;
    // A cello's line from its low C up to a high passage, one note at a time.
    AddLine(cello, 0, kQuaver, {36, 40, 43, 48, 52, 55, 60, 64, 67, 71, 72, 74, 76, 74, 72, 71, 67, 48, 43, 36});
    std::vector<HandNote> lowOnly;
    // A left hand alone: a bass and chords within a hand's reach of it.
    for (int bar = 0; bar < 4; ++bar) AddChord(lowOnly, bar * kCrotchet, kCrotchet, {40, 47, 52, 55});
    std::vector<HandNote> fewHigh = piano;
    // Two hands, but only three notes would need a second stave's clef.
    fewHigh.erase(std::remove_if(fewHigh.begin(), fewHigh.end(), [](const HandNote& n) { return n.pitch == 48 || n.pitch == 43; }),
                  fewHigh.end());
    AddChord(fewHigh, 0, kCrotchet, {40, 41, 42});
    const struct {
        const char* what;
        const std::vector<HandNote>& notes;
        bool two;
    } cases[] = {
        {"bass under a melody", piano, true},
        {"a cello's single line", cello, false},
        {"a left hand alone", lowOnly, false},
        {"three far notes", fewHigh, false},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::io::NeedsTwoStaves(c.notes), c.two) << c.what;
}

// Each hand's line keeps its stave where the two come near each other, and a chord one hand
// strikes stays whole.
TEST(HandSplitTest, EachHandKeepsItsLineAndItsChords) {
    struct Case {
        const char* what;
        std::vector<HandNote> notes;
        std::vector<int> lower;
    };
    std::vector<Case> cases;
    {
        // A left hand's semiquavers climb to E4 under the right hand's chords of G4 and C5 over a
        // held E5; the bass C3 is held for the bar.
        Case c{"a left hand climbing under the chords", {}, {}};
        AddChord(c.notes, 0, 4 * kQuaver, {48});
        AddChord(c.notes, 0, 4 * kQuaver, {76});
        for (int q = 0; q < 4; ++q) AddChord(c.notes, q * kQuaver, kQuaver, {67, 72});
        AddLine(c.notes, kSemiquaver, kSemiquaver, {52, 55, 60, 64, 55, 52, 48});
        c.lower = {48, 52, 55, 60, 64, 55, 52, 48};
        cases.push_back(c);
    }
    {
        // Four voices struck together; the tenor climbs to D4 under the alto's E4 and stays a
        // voice of the lower stave.
        Case c{"a chorale's tenor above middle C", {}, {}};
        const int voices[][4] = {{43, 55, 62, 67}, {45, 57, 64, 69}, {47, 60, 64, 71}, {43, 62, 65, 71}, {48, 60, 64, 72}};
        for (int beat = 0; beat < 5; ++beat)
            for (const int pitch : voices[beat]) c.notes.push_back({beat * kCrotchet, (beat + 1) * kCrotchet, pitch});
        c.lower = {43, 55, 45, 57, 47, 60, 43, 62, 48, 60};
        cases.push_back(c);
    }
    {
        // The bass falls an octave under the tenor's D4, further than a hand reaches: the four
        // voices go on together, the tenor on the bass's stave. The alto's two quavers, and
        // its beat in unison with the soprano (struck once), leave the lines as they were.
        Case c{"a chorale's tenor over a low bass", {}, {}};
        const std::vector<std::vector<int>> beats = {{43, 59, 62, 67}, {42, 57, 69}, {38, 62, 66, 69},
                                                     {43, 62, 67},     {48, 64, 67, 72}};
        for (int beat = 0; beat < 5; ++beat)
            for (const int pitch : beats[beat]) c.notes.push_back({beat * kCrotchet, (beat + 1) * kCrotchet, pitch});
        AddLine(c.notes, kCrotchet, kQuaver, {62, 64});
        c.lower = {43, 59, 42, 57, 38, 62, 43, 62, 48, 64};
        cases.push_back(c);
    }
    {
        // A bass note, then a chord of the left hand reaching D4 under the melody's F#5.
        Case c{"a left hand's chord reaching over middle C", {}, {}};
        for (int bar = 0; bar < 2; ++bar) {
            const int start = bar * 3 * kCrotchet;
            AddChord(c.notes, start, kCrotchet, {43});
            AddChord(c.notes, start + kCrotchet, 2 * kCrotchet, {55, 59, 62});
            AddChord(c.notes, start, 3 * kCrotchet, {78});
        }
        c.lower = {43, 55, 59, 62, 43, 55, 59, 62};
        cases.push_back(c);
    }
    {
        // A left hand's broken chord in quavers climbs to D4 under the right hand's semiquavers
        // and its held chords, both played a little short: each note goes on in its own hand's
        // rhythm.
        Case c{"a left hand's quavers climbing under semiquavers", {}, {}};
        AddChord(c.notes, 0, 4 * kQuaver - 20, {63, 67});
        AddChord(c.notes, 4 * kQuaver, 4 * kQuaver - 20, {60, 63});
        int tick = 0;
        for (const int pitch : {72, 72, 70, 72, 68, 65, 65, 65, 67, 65, 68, 67, 65, 65, 65, 67}) {
            c.notes.push_back({tick, tick + kSemiquaver - 10, pitch});
            tick += kSemiquaver;
        }
        c.lower = {43, 50, 46, 50, 55, 62, 58, 62};
        tick = 0;
        for (const int pitch : c.lower) {
            c.notes.push_back({tick, tick + kQuaver - 10, pitch});
            tick += kQuaver;
        }
        cases.push_back(c);
    }
    {
        // A melody that falls to A3 over a low bass, and a lone far note of each hand.
        Case c{"a melody falling to A3", {}, {}};
        AddLine(c.notes, 0, kCrotchet, {69, 65, 62, 60, 57, 60, 64});
        AddChord(c.notes, 0, 7 * kCrotchet, {36});
        AddChord(c.notes, 7 * kCrotchet, kCrotchet, {84});
        AddChord(c.notes, 8 * kCrotchet, kCrotchet, {31});
        c.lower = {36, 31};
        cases.push_back(c);
    }
    {
        // A siciliano's left hand: a bass held for the bar under quavers that climb to C4 and
        // fall, the right hand's chords of two notes above. The second bar's bass lies an
        // octave and more under the quavers' line, which goes on there, on the bass stave.
        Case c{"a left hand's quavers going on over a low held bass", {}, {}};
        const int dottedCrotchet = 3 * kQuaver;
        const struct {
            int bass;
            std::initializer_list<int> quavers;
            std::initializer_list<int> right[2];
        } bars[] = {{36, {55, 60, 63, 60, 55}, {{72, 75}, {70, 74}}}, {38, {57, 60, 54, 60, 57}, {{69, 74}, {66, 72}}}};
        int start = 0;
        for (const auto& bar : bars) {
            AddChord(c.notes, start, 2 * dottedCrotchet, {bar.bass});
            AddLine(c.notes, start + kQuaver, kQuaver, bar.quavers);
            AddChord(c.notes, start, dottedCrotchet, bar.right[0]);
            AddChord(c.notes, start + dottedCrotchet, dottedCrotchet, bar.right[1]);
            c.lower.push_back(bar.bass);
            c.lower.insert(c.lower.end(), bar.quavers);
            start += 2 * dottedCrotchet;
        }
        cases.push_back(c);
    }
    {
        // Two lines a tenth apart in crotchets: the left hand rests a beat, then comes back on
        // D4 and falls by step under the right hand's line, on its own stave.
        Case c{"a left hand coming back after a rest a tenth under the melody", {}, {}};
        AddLine(c.notes, 0, kCrotchet, {66, 69, 74, 78});
        AddChord(c.notes, 4 * kCrotchet, 2 * kCrotchet, {76});
        AddLine(c.notes, 6 * kCrotchet, kCrotchet, {69, 78, 76, 74, 73, 71, 69});
        AddLine(c.notes, 0, kCrotchet, {50, 54, 59, 57});
        AddChord(c.notes, 4 * kCrotchet, 2 * kCrotchet, {57});
        AddLine(c.notes, 7 * kCrotchet, kCrotchet, {62, 61, 59, 57, 56, 54});
        c.lower = {50, 54, 59, 57, 57, 62, 61, 59, 57, 56, 54};
        cases.push_back(c);
    }
    {
        // A low bass minim, then the left hand leaps two octaves to B3 under the melody's held
        // D5 and falls back, crotchet by crotchet.
        Case c{"a left hand leaping up from a low bass", {}, {}};
        AddChord(c.notes, 0, 2 * kCrotchet, {33});
        AddLine(c.notes, 0, kCrotchet, {73, 69});
        AddChord(c.notes, 2 * kCrotchet, 2 * kCrotchet, {74});
        AddLine(c.notes, 2 * kCrotchet, kCrotchet, {59, 54, 55, 50, 49, 45});
        AddLine(c.notes, 4 * kCrotchet, kCrotchet, {73, 71});
        AddChord(c.notes, 6 * kCrotchet, 2 * kCrotchet, {69});
        c.lower = {33, 59, 54, 55, 50, 49, 45};
        cases.push_back(c);
    }
    {
        // A left hand's arpeggio in triplet quavers, from A flat 2 in the first bar, climbs to C5
        // in the next two, an octave above its C4, under the right hand's dotted line from C6:
        // the whole arpeggio stays on the lower stave.
        Case c{"a left hand's arpeggio climbing to C5 under the melody", {}, {}};
        constexpr int kTripletQuaver = kCrotchet / 3;
        constexpr int kDottedQuaver = 3 * kSemiquaver;
        const std::initializer_list<int> arpeggios[] = {{44, 51, 56, 60, 56, 51}, {60, 65, 68, 72, 68, 65}, {60, 64, 67, 70, 67, 64}};
        int start = 0;
        for (const auto& arpeggio : arpeggios) {
            for (int half = 0; half < 2; ++half) {
                AddLine(c.notes, start + half * 2 * kCrotchet, kTripletQuaver, arpeggio);
                c.lower.insert(c.lower.end(), arpeggio);
            }
            start += 4 * kCrotchet;
        }
        AddChord(c.notes, 0, 4 * kCrotchet, {68, 75});
        int tick = 4 * kCrotchet;
        for (const auto& [length, pitch] : std::initializer_list<std::pair<int, int>>{
                 {kDottedQuaver, 84}, {kSemiquaver, 82}, {kDottedQuaver, 80}, {kSemiquaver, 79}, {kCrotchet, 77}, {kCrotchet, 75},
                 {kDottedQuaver, 82}, {kSemiquaver, 80}, {kDottedQuaver, 79}, {kSemiquaver, 77}, {2 * kCrotchet, 76}}) {
            c.notes.push_back({tick, tick + length, pitch});
            tick += length;
        }
        cases.push_back(c);
    }
    {
        // A waltz's melody falls from A4, a minim played short, to G4, struck with the left
        // hand's chord of E3, G3 and B flat 3 in its crotchets: the G4 is the melody's, though
        // the hand could reach it and it goes on in the hand's rhythm.
        Case c{"a melody note struck with the left hand's chord", {}, {}};
        AddLine(c.notes, 0, 3 * kCrotchet, {72});
        AddLine(c.notes, 3 * kCrotchet, 2 * kCrotchet - kSemiquaver, {69});
        AddLine(c.notes, 5 * kCrotchet, kCrotchet, {67});
        for (int bar = 0; bar < 2; ++bar) {
            const int start = bar * 3 * kCrotchet;
            AddChord(c.notes, start, kCrotchet, {48});
            AddChord(c.notes, start + kCrotchet, kCrotchet, {53, 57, 60});
            AddChord(c.notes, start + 2 * kCrotchet, kCrotchet, {52, 55, 58});
            c.lower.insert(c.lower.end(), {48, 53, 57, 60, 52, 55, 58});
        }
        cases.push_back(c);
    }
    {
        // A mazurka's left hand from its first beat: a low bass held for the bar under its
        // chords of A flat 3 and C4, then a bass and chords of G3, B flat 3 and E4 under the
        // right hand's line, which steps up from E4 to G4 as they strike.
        Case c{"a mazurka's bass and chords from the first beat", {}, {}};
        AddChord(c.notes, 0, 3 * kCrotchet, {41});
        AddChord(c.notes, kCrotchet, kCrotchet, {56, 60});
        AddChord(c.notes, 2 * kCrotchet, kCrotchet, {56, 60});
        AddLine(c.notes, 0, kCrotchet / 6, {72, 73, 72});
        AddLine(c.notes, kQuaver, kQuaver, {68});
        AddLine(c.notes, kCrotchet, 3 * kSemiquaver, {72});
        AddLine(c.notes, kCrotchet + 3 * kSemiquaver, kSemiquaver, {70});
        AddLine(c.notes, 2 * kCrotchet, kQuaver, {68, 65});
        AddChord(c.notes, 3 * kCrotchet, kCrotchet, {48});
        AddChord(c.notes, 4 * kCrotchet, kCrotchet, {55, 58, 64});
        AddChord(c.notes, 5 * kCrotchet, kCrotchet, {55, 58, 64});
        AddLine(c.notes, 3 * kCrotchet, 3 * kSemiquaver, {64});
        AddLine(c.notes, 3 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {65});
        AddLine(c.notes, 4 * kCrotchet, kCrotchet, {67, 72});
        // The third bar's melody steps down from G4 to F4 as the chords strike again.
        AddChord(c.notes, 6 * kCrotchet, 3 * kCrotchet, {41});
        AddChord(c.notes, 7 * kCrotchet, kCrotchet, {56, 60});
        AddChord(c.notes, 8 * kCrotchet, kCrotchet, {56, 60});
        AddLine(c.notes, 6 * kCrotchet, 3 * kSemiquaver, {68});
        AddLine(c.notes, 6 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {67});
        AddLine(c.notes, 7 * kCrotchet, kCrotchet, {65, 72});
        c.lower = {41, 56, 60, 56, 60, 48, 55, 58, 64, 55, 58, 64, 41, 56, 60, 56, 60};
        cases.push_back(c);
    }
    {
        // Both hands rest on the third beat; then the bass C3 strikes with the melody's G4, a
        // twelfth above it, and the left hand's chords of G3, B flat 3 and E4 follow.
        Case c{"a melody's first note struck with the bass after both hands rested", {}, {}};
        AddChord(c.notes, 0, kCrotchet, {40});
        AddChord(c.notes, kCrotchet, kCrotchet, {56, 59, 64});
        AddLine(c.notes, 0, 3 * kSemiquaver, {76});
        AddLine(c.notes, 3 * kSemiquaver, kSemiquaver, {75});
        AddLine(c.notes, kCrotchet, kCrotchet, {76});
        AddChord(c.notes, 3 * kCrotchet, kCrotchet, {48});
        AddChord(c.notes, 4 * kCrotchet, kCrotchet, {55, 58, 64});
        AddChord(c.notes, 5 * kCrotchet, kCrotchet, {55, 58, 64});
        AddLine(c.notes, 3 * kCrotchet, 3 * kSemiquaver, {67});
        AddLine(c.notes, 3 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {70});
        AddLine(c.notes, 4 * kCrotchet, kCrotchet, {72, 76});
        c.lower = {40, 56, 59, 64, 48, 55, 58, 64, 55, 58, 64};
        cases.push_back(c);
    }
    {
        // The melody falls to F flat 4 on the second beat, the top key of the left hand's chord
        // struck with it: each hand strikes it.
        Case c{"a melody's note on the top key of the chord under it", {}, {}};
        AddChord(c.notes, 0, kCrotchet, {40});
        AddChord(c.notes, kCrotchet, kCrotchet, {56, 59, 64});
        AddChord(c.notes, 2 * kCrotchet, kCrotchet, {56, 59, 64});
        AddLine(c.notes, 0, 3 * kSemiquaver, {71});
        AddLine(c.notes, 3 * kSemiquaver, kSemiquaver, {68});
        AddLine(c.notes, kCrotchet, kCrotchet, {64, 68});
        c.lower = {40, 56, 59, 64, 56, 59, 64};
        cases.push_back(c);
    }
    {
        // Two bars of 6/8: the left hand's thumb holds G3 and D4 and steps on in quavers (A flat 3
        // to C4, C4 down to A flat 3) over basses two octaves below, while the right hand strikes
        // its chords off the beat. The thumb's line stays a voice of the bass stave.
        Case c{"a melody in the left hand's thumb over a far bass", {}, {}};
        AddLine(c.notes, 0, kQuaver, {39, 46, 51, 32, 51, 48, 34, 41, 46, 34, 41, 50});
        AddLine(c.notes, 0, 3 * kQuaver, {55});
        AddLine(c.notes, 3 * kQuaver, kQuaver, {56, 58, 60});
        AddLine(c.notes, 6 * kQuaver, 3 * kQuaver, {62});
        AddLine(c.notes, 9 * kQuaver, kQuaver, {60, 58, 56});
        const int chords[][2] = {{67, 70}, {68, 72}, {68, 70}, {65, 68}};
        for (int half = 0; half < 4; ++half)
            for (int q = 1; q < 3; ++q) AddChord(c.notes, (3 * half + q) * kQuaver, kQuaver, {chords[half][0], chords[half][1]});
        c.lower = {39, 46, 51, 32, 51, 48, 34, 41, 46, 34, 41, 50, 55, 56, 58, 60, 62, 60, 58, 56};
        cases.push_back(c);
    }
    {
        // A romance's two bars: the left hand's arpeggio in triplet quavers strikes C4 twice in
        // the second bar while the right hand holds it as its lower voice under A flat 4 (paired
        // as held, its key's later presses within it). The held C4 is the right hand's.
        Case c{"a key the arpeggio strikes while the other hand holds it", {}, {}};
        const int bar = 4 * kCrotchet;
        const int triplet = kCrotchet / 3;
        AddLine(c.notes, 0, triplet, {37, 44, 49, 53, 49, 44, 39, 46, 51, 55, 61, 55});
        AddLine(c.notes, bar, triplet, {44, 51, 56, 60, 56, 51, 44, 51, 56, 60, 56, 51});
        AddLine(c.notes, 0, 3 * kSemiquaver, {75});
        AddLine(c.notes, 3 * kSemiquaver, kSemiquaver, {73});
        AddLine(c.notes, kCrotchet, 3 * kSemiquaver, {72});
        AddLine(c.notes, kCrotchet + 3 * kSemiquaver, kSemiquaver, {70});
        AddLine(c.notes, 2 * kCrotchet, 3 * kSemiquaver, {68});
        AddLine(c.notes, 2 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {67});
        AddLine(c.notes, 3 * kCrotchet, 3 * kSemiquaver, {68});
        AddLine(c.notes, 3 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {70});
        AddLine(c.notes, 0, 2 * kCrotchet, {65, 63});
        AddChord(c.notes, bar, 3 * kCrotchet, {68});
        AddLine(c.notes, bar + 3 * kCrotchet, 3 * kSemiquaver, {63});
        AddLine(c.notes, bar + 3 * kCrotchet + 3 * kSemiquaver, kSemiquaver, {63});
        AddChord(c.notes, bar, bar, {60});
        c.lower = {37, 44, 49, 53, 49, 44, 39, 46, 51, 55, 61, 55, 44, 51, 56, 60, 56, 51, 44, 51, 56, 60, 56, 51};
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        auto expected = c.lower;
        auto got = LowerPitches(c.notes);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << c.what;
    }
}

// A right hand whose inner voice dips to B2 is not split when another track already plays the
// left hand: one of the same part lying below it, or one sounding under those low notes.
TEST(HandSplitTest, AHandWhosePartnerIsATrackStaysWhole) {
    std::vector<HandNote> rightHand;
    for (int bar = 0; bar < 4; ++bar) {
        const int start = bar * 4 * kCrotchet;
        AddLine(rightHand, start, kCrotchet, {76, 79, 77, 74});
        AddLine(rightHand, start, kCrotchet, {47, 50, 55, 59});
    }
    std::vector<HandNote> leftHand;
    for (int bar = 0; bar < 4; ++bar) AddLine(leftHand, bar * 4 * kCrotchet, 2 * kCrotchet, {36, 43});
    // The same left hand, but only after the right hand's bars.
    std::vector<HandNote> leftHandLater;
    for (HandNote note : leftHand) leftHandLater.push_back({note.tick + 16 * kCrotchet, note.end + 16 * kCrotchet, note.pitch});
    // A line meanwhile, lower on the whole but above the inner voice's low notes.
    std::vector<HandNote> tenorAbove;
    AddLine(tenorAbove, 0, 4 * kCrotchet, {57, 55, 57, 55});
    std::vector<HandNote> flute;
    AddLine(flute, 0, 4 * kCrotchet, {84, 86, 88, 86});
    const std::vector<HandNote> none;
    const struct {
        const char* what;
        const std::vector<HandNote>& other;
        bool samePart;
        bool partner;
    } cases[] = {
        {"a left hand sounding under the low notes", leftHand, false, true},
        {"a track of the same part lying below", leftHandLater, true, true},
        {"another part's track below, silent meanwhile", leftHandLater, false, false},
        {"another part's line above the low notes", tenorAbove, false, false},
        {"a track of the same part lying above", flute, true, false},
        {"no notes", none, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::io::PlaysLowerHand(rightHand, c.other, c.samePart), c.partner) << c.what;
}

// A key held by one hand while the other strikes it again, on one channel: the import ends the
// earlier press at the first note-off of the key. Paired anew, the held press lasts to the last
// note-off and each later press ends before the next is struck; presses a player overlaps as
// a key repeats, or that would not nest, keep their ends.
TEST(HandSplitTest, AKeyHeldWhileTheOtherHandStrikesItAgainIsHeldWhole) {
    constexpr int kTripletQuaver = kCrotchet / 3;
    const struct {
        const char* what;
        std::vector<HandNote> notes;
        std::vector<int> ends;
    } cases[] = {
        {"a semibreve struck again twice by an arpeggio",
         {{0, 320, 60}, {240, 800, 60}, {720, 960, 60}, {0, kTripletQuaver, 44}},
         {960, 320, 800, kTripletQuaver}},
        {"a minim struck again once", {{0, 300, 63}, {240, 480, 63}}, {480, 300}},
        {"a key repeated legato", {{0, 130, 67}, {120, 250, 67}}, {130, 250}},
        {"a press let go after the next is struck", {{0, 500, 67}, {240, 600, 67}, {480, 720, 67}}, {500, 600, 720}},
    };
    for (const auto& c : cases) EXPECT_EQ(zt::io::PairPressesHeldOver(c.notes, kCrotchet), c.ends) << c.what;
}

}  // namespace
