/*
 * Checks the arithmetic that ties written notes to sounding pitches in the fifteen major keys from
 * seven flats (-7) to seven sharps (7). A written note is a step number, seven to the octave, plus
 * an accidental kind; a pitch counts semitones, twelve to the octave. The lookup tables are tested
 * first, then the conversions between tone and pitch, then the moves. Where a note moves by a
 * given amount, TransposeKey must run first: it leaves the new key and octave in the record that
 * TransposeTone then works from. Sweeps over keys, pitches and amounts back up the hand-picked
 * cases.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/keyspelling.h"

namespace {

// Kind 1 means that no sign is written and the key decides. Kinds 5 and 6, used as bare numbers
// below, are the double flat and the double sharp, with offsets -2 and 2.
constexpr int kNone = 1, Flat = 2, Sharp = 3, Natural = 4;

// Leaves the other two fields zero, so no octave shift is carried into a test.
KeyRecord Key(int key) {
    return KeyRecord{key, 0, 0};
}

TEST(WholeTone, BuiltFromOctaveAndLetter) {
    struct Case {
        int octave;
        char letter;
        int tone;
    };
    // The tone is octave * 7 plus the letter's place counted from C: 4 * 7 + 5 = 33 for A in
    // octave 4. Upper and lower case are alike, and H or a zero character counts as C.
    const Case cases[] = {
        {5, 'C', 35}, {5, 'c', 35}, {5, 'H', 35}, {5, '\0', 35}, {0, 'B', 6},
        {4, 'a', 33}, {4, 'G', 32}, {3, 'd', 22}, {3, 'E', 23},  {3, 'f', 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeTone(c.octave, c.letter).tone, c.tone) << c.octave << c.letter;
    }
    EXPECT_EQ(WholeTone(35).StepsPerOctave(), 7);
    EXPECT_EQ(SemiTone().StepsPerOctave(), 12);
}

TEST(KeySpelling, AccidentalOffsetsAndTheirInverse) {
    // Indexed by kind, 0 to 7. The values 127 and -127 are markers, not distances: 127 for a
    // number that is no kind, -127 for the kind without a sign.
    const int offsets[] = {127, -127, -1, 1, 0, -2, 2, 127};
    for (int kind = 0; kind <= 7; ++kind) {
        EXPECT_EQ(KeySpelling::AccidentalOffset(kind), offsets[kind]) << kind;
    }
    // Only 1 to 6 map back to themselves; 0 and 7 share the offset 127, which comes back as 0, as
    // do the distances 3 and -3.
    for (int kind = 1; kind <= 6; ++kind) {
        EXPECT_EQ(KeySpelling::AccidentalFromOffset(KeySpelling::AccidentalOffset(kind)), kind);
    }
    EXPECT_EQ(KeySpelling::AccidentalFromOffset(127), 0);
    EXPECT_EQ(KeySpelling::AccidentalFromOffset(3), 0);
    EXPECT_EQ(KeySpelling::AccidentalFromOffset(-3), 0);
}

TEST(KeySpelling, TonicTables) {
    // Index 0 is key -7, hence the + 7 below. Each further key lies a fifth, 7 semitones, higher
    // modulo 12: G is 7 and D is 14 - 12 = 2.
    const int semitones[] = {11, 6, 1, 8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1};
    // C flat, at key -7, has step 7 and not 0, because its semitone 11 lies just below the C of
    // the next octave.
    const int steps[] = {7, 4, 1, 5, 2, 6, 3, 0, 4, 1, 5, 2, 6, 3, 0};
    for (int key = -7; key <= 7; ++key) {
        EXPECT_EQ(KeySpelling::TonicSemitone(key), semitones[key + 7]) << key;
        EXPECT_EQ(KeySpelling::TonicStep(key), steps[key + 7]) << key;
        // The key table spells each tonic in the key's own direction with the same step.
        const auto row = KeySpelling::KeyTableEntry(KeySpelling::TonicSemitone(key));
        const auto& own = key >= 0 ? row.sharp : row.flat;
        EXPECT_EQ(own.tonicStep, KeySpelling::TonicStep(key)) << key;
        EXPECT_EQ(own.key, key);
    }
    // A key beyond seven signs gives -1 here, whereas the table lookups below throw when out of
    // range.
    EXPECT_EQ(KeySpelling::TonicSemitone(8), -1);
    EXPECT_EQ(KeySpelling::TonicStep(-8), -1);
}

TEST(KeySpelling, NaturalNoteTable) {
    struct Case {
        int step;
        int semitone;
        char letter;
    };
    // Steps run from -7 to 14 with C at 0. Step 11 is 7 + 4, a G, so its semitone is 12 + 7 = 19.
    const Case cases[] = {
        {-7, -12, 'C'}, {-1, -1, 'B'}, {0, 0, 'C'},   {3, 5, 'F'},
        {6, 11, 'B'},   {7, 12, 'C'},  {11, 19, 'G'}, {14, 24, 'C'},
    };
    for (const auto& c : cases) {
        const auto row = KeySpelling::WholeToneEntry(c.step);
        EXPECT_EQ(row.semitone, c.semitone) << c.step;
        EXPECT_EQ(row.letter, c.letter) << c.step;
    }
    EXPECT_THROW(KeySpelling::WholeToneEntry(-8), std::out_of_range);
    EXPECT_THROW(KeySpelling::WholeToneEntry(15), std::out_of_range);
}

TEST(KeySpelling, MajorKeyTable) {
    const auto flatSix = KeySpelling::KeyTableEntry(6);
    EXPECT_EQ(flatSix.semitone, 6);
    EXPECT_EQ(flatSix.sharp.tonicStep, 3);
    EXPECT_STREQ(flatSix.sharp.name, "F# Major");
    EXPECT_EQ(flatSix.sharp.key, 6);
    EXPECT_EQ(flatSix.flat.tonicStep, 4);
    EXPECT_STREQ(flatSix.flat.name, "Gb Major");
    EXPECT_EQ(flatSix.flat.key, -6);

    // D sharp major would need more than seven sharps, so the sharp side of this row has no key
    // and only E flat major remains.
    const auto dSharp = KeySpelling::KeyTableEntry(3);
    EXPECT_EQ(dSharp.sharp.key, KeySpelling::kNoKey);
    EXPECT_EQ(dSharp.flat.key, -3);

    // Rows an octave away keep names and keys and move both steps by 7 per octave.
    for (int s = 0; s < 12; ++s) {
        const auto base = KeySpelling::KeyTableEntry(s);
        for (const int n : {-1, 1}) {
            const auto row = KeySpelling::KeyTableEntry(s + 12 * n);
            EXPECT_EQ(row.semitone, s + 12 * n);
            EXPECT_EQ(row.sharp.tonicStep, base.sharp.tonicStep + 7 * n);
            EXPECT_EQ(row.flat.tonicStep, base.flat.tonicStep + 7 * n);
            EXPECT_STREQ(row.sharp.name, base.sharp.name);
            EXPECT_EQ(row.flat.key, base.flat.key);
        }
    }
    // The rows reach from -12 to 24. Row -1 is row 11 an octave down, so its C flat moves from
    // step 7 to step 0.
    EXPECT_EQ(KeySpelling::KeyTableEntry(24).flat.tonicStep, 14);
    EXPECT_EQ(KeySpelling::KeyTableEntry(-1).flat.tonicStep, 0);
    EXPECT_THROW(KeySpelling::KeyTableEntry(-13), std::out_of_range);
    EXPECT_THROW(KeySpelling::KeyTableEntry(25), std::out_of_range);
}

TEST(KeySpelling, DegreesAndSignatureAccidentals) {
    // C sharp and F sharp major spell 11 semitones up with the tonic's letter an octave up.
    EXPECT_EQ(KeySpelling::DegreeOfSemitone(Key(7), 11), 7);
    EXPECT_EQ(KeySpelling::DegreeOfSemitone(Key(6), 11), 7);
    EXPECT_EQ(KeySpelling::DegreeOfSemitone(Key(0), 11), 6);
    // Six semitones up is a lowered fifth in F major, C flat, but a raised fourth in G major, C
    // sharp. Degrees count from 0 at the tonic.
    EXPECT_EQ(KeySpelling::DegreeOfSemitone(Key(-1), 6), 4);
    EXPECT_EQ(KeySpelling::DegreeOfSemitone(Key(1), 6), 3);

    EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(1), 6), Sharp);  // F sharp in G
    EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(1), 0), Natural);
    EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(-1), 3), Flat);  // B flat in F
    EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(-7), 0), Flat);
    // Degree 7 is the tonic an octave up, here another C sharp.
    EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(7), 7), Sharp);
    for (int d = 0; d <= 7; ++d) {
        EXPECT_EQ(KeySpelling::KeyAccidentalOfDegree(Key(0), d), Natural) << d;
    }
}

// A written sign replaces the key's own: step 38 is an F, which sounds 65 as a natural, while G
// major makes it 66 when no sign is written.
struct ToneToPitchCase {
    int key;
    int tone;
    int kind;
    int pitch;
};

TEST(KeySpelling, ToneToPitch) {
    // Negative steps belong to the octave below: step -1 is the B under step 0, so its pitch is
    // -12 + 11 = -1.
    const ToneToPitchCase cases[] = {
        {0, 35, kNone, 60},   {0, 35, Natural, 60}, {0, 34, Sharp, 60}, {1, 38, kNone, 66},
        {1, 38, Natural, 65}, {-7, 35, kNone, 59},  {0, 35, 5, 58},     {0, 35, 6, 62},
        {-1, 41, kNone, 70},  {0, -1, kNone, -1},   {0, 0, kNone, 0},   {7, 41, kNone, 72},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeySpelling::ToneToPitch(Key(c.key), ToneAndSharpOrFlat(c.tone, c.kind)), c.pitch)
            << "key " << c.key << " tone " << c.tone << " kind " << c.kind;
    }
}

struct PitchToToneCase {
    int key;
    int pitch;
    int tone;
    int kind;
};

TEST(KeySpelling, PitchToTone) {
    // The key steers the spelling: 66 is G flat, step 39, in F major, but the plain F of step 38
    // in G major. A natural appears where the key would alter the letter, as for 65 in G major.
    const PitchToToneCase cases[] = {
        {0, 61, 35, Sharp},    {-1, 66, 39, Flat}, {-1, 71, 42, Flat},   {-5, 62, 36, Natural}, {1, 65, 38, Natural},
        {1, 66, 38, kNone},    {1, 60, 35, kNone}, {7, 60, 35, Natural}, {6, 65, 38, Natural},  {-7, 59, 35, kNone},
        {-7, 60, 35, Natural}, {0, -1, -1, kNone}, {0, 60, 35, kNone},   {-1, 70, 41, kNone},   {0, 127, 74, kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeySpelling::PitchToTone(Key(c.key), c.pitch), ToneAndSharpOrFlat(c.tone, c.kind))
            << "key " << c.key << " pitch " << c.pitch;
    }
}

TEST(KeySpelling, EverySpellingSoundsItsPitchWithoutDoubleAccidentals) {
    for (int key = -7; key <= 7; ++key) {
        // The range passes 0 and 127 at both ends, so octaves below zero are covered too.
        for (int pitch = -24; pitch <= 140; ++pitch) {
            const auto tone = KeySpelling::PitchToTone(Key(key), pitch);
            ASSERT_TRUE(tone.sharpOrFlat >= 1 && tone.sharpOrFlat <= 4) << key << " " << pitch;
            ASSERT_EQ(KeySpelling::ToneToPitch(Key(key), tone), pitch) << key << " " << pitch;
        }
    }
}

TEST(KeySpelling, ScaleNotesNeedNoAccidentalBarTheKeyTablesLetters) {
    // The key table knows no E sharp, B sharp or F flat: those scale notes are written on the
    // neighbouring letter with a natural.
    struct Respelled {
        int key;
        int s;
    };
    // In order: F flat in C flat major becomes E, E sharp in F sharp major becomes F, and E sharp
    // and B sharp in C sharp major become F and C.
    const Respelled respelled[] = {{-7, 5}, {6, 11}, {7, 4}, {7, 11}};
    const int major[] = {0, 2, 4, 5, 7, 9, 11};
    for (int key = -7; key <= 7; ++key) {
        for (const int s : major) {
            bool expectNatural = false;
            for (const auto& r : respelled) {
                expectNatural = expectNatural || (r.key == key && r.s == s);
            }
            // Since s counts from the tonic, C sharp major with s = 11 gives 60 + 1 + 11 = 72, a
            // C.
            const int pitch = 60 + KeySpelling::TonicSemitone(key) + s;
            EXPECT_EQ(KeySpelling::PitchToTone(Key(key), pitch).sharpOrFlat, expectNatural ? Natural : kNone)
                << key << " " << s;
        }
    }
}

// The octave tells how many whole octaves the new tonic has left the range 0 to 11: G up 5 is 7 +
// 5 = 12, so the key is C with octave 1.
struct TransposeKeyCase {
    int key;
    int amount;
    bool preferSharps;
    int newKey;
    int octave;
};

TEST(KeySpelling, TransposeKey) {
    // The preference counts only where both spellings exist: up 3 from C gives E flat even with
    // sharps preferred. An amount of 0 can still respell, D flat to C sharp. The last two rows
    // take the int limits: 2147483647 plus the tonic's 1 no longer fits an int, and 2147483648 is
    // 12 * 178956970 + 8, which is A flat.
    const TransposeKeyCase cases[] = {
        {0, 2, false, 2, 0},
        {0, 1, true, 7, 0},
        {0, 1, false, -5, 0},
        {0, 3, true, -3, 0},
        {1, 5, true, 0, 1},
        {0, -1, true, 5, -1},
        {-5, 0, true, 7, 0},
        {0, 12, false, 0, 1},
        {0, -13, true, 5, -2},
        {0, 0, true, 0, 0},
        {0, 0, false, 0, 0},
        {0, 6, false, -6, 0},
        {0, 11, false, -7, 0},
        {-7, 1, false, 0, 1},
        {0, -2147483647 - 1, true, 4, -178956971},
        {7, 2147483647, false, -4, 178956970},
    };
    for (const auto& c : cases) {
        // The 9 and the 4 must both be overwritten, by the request's 3 and by the new octave
        // shift.
        KeyRecord key{c.key, 9, 4};
        const TransposeRequest request{c.amount, 3, static_cast<std::uint8_t>(c.preferSharps ? 1 : 0)};
        auto& result = KeySpelling::TransposeKey(key, request);
        EXPECT_EQ(&result, &key);
        EXPECT_EQ(key, (KeyRecord{c.newKey, 3, c.octave}))
            << "key " << c.key << " by " << c.amount << (c.preferSharps ? " sharps" : " flats");
    }
}

TEST(KeySpelling, TransposeToneKeepsDegreeAndMovesByTheAmount) {
    ToneAndSharpOrFlat c5(35, kNone);
    KeyRecord to = Key(0);
    // C down a semitone is B major with octave -1. Without that octave the note would land on step
    // 41 instead of 34.
    KeySpelling::TransposeKey(to, {-1, 0, 1});
    auto& result = KeySpelling::TransposeTone(Key(0), to, c5);
    EXPECT_EQ(&result, &c5);
    EXPECT_EQ(c5, ToneAndSharpOrFlat(34, kNone));
    EXPECT_EQ(KeySpelling::ToneToPitch(to, c5), 59);

    // F natural in G major, moved to D major, is the natural on C.
    ToneAndSharpOrFlat fNatural(38, Natural);
    // F natural is the seventh degree of G major lowered by a semitone, and C natural is the same
    // in D major: step 38 - 3 = 35, pitch 65 - 5 = 60.
    KeySpelling::TransposeTone(Key(1), Key(2), fNatural);
    EXPECT_EQ(fNatural, ToneAndSharpOrFlat(35, Natural));
}

TEST(KeySpelling, TransposeToneMovesEveryNoteByExactlyTheAmount) {
    for (int key = -7; key <= 7; ++key) {
        // Amounts beyond an octave either way make the octave stored in the target key matter.
        for (int amount = -14; amount <= 14; ++amount) {
            for (const bool sharps : {false, true}) {
                KeyRecord to = Key(key);
                KeySpelling::TransposeKey(to, {amount, 0, static_cast<std::uint8_t>(sharps)});
                for (int tone = 28; tone < 42; ++tone) {
                    for (int kind = 1; kind <= 6; ++kind) {
                        const ToneAndSharpOrFlat before(tone, kind);
                        ToneAndSharpOrFlat after = before;
                        KeySpelling::TransposeTone(Key(key), to, after);
                        ASSERT_EQ(KeySpelling::ToneToPitch(to, after),
                                  KeySpelling::ToneToPitch(Key(key), before) + amount)
                            << "key " << key << " amount " << amount << " tone " << tone << " kind " << kind;
                        ASSERT_NE(after.sharpOrFlat, 0);
                        // A note without a sign keeps its degree, and the new key supplies
                        // whatever sign that degree needs.
                        if (kind == kNone) {
                            ASSERT_EQ(after.sharpOrFlat, kNone);
                        }
                    }
                }
            }
        }
    }
}

TEST(KeySpelling, TransposeToneRespellsWhatWouldNeedATripleAccidental) {
    // F double flat in G major, moved to C major, would be B triple flat.
    ToneAndSharpOrFlat fDoubleFlat(38, 5);
    // F double flat sounds 65 - 2 = 63, three below the key's own F sharp. Three below B, 59, is
    // 56, which a double flat on B cannot reach.
    KeySpelling::TransposeTone(Key(1), Key(0), fDoubleFlat);
    EXPECT_EQ(fDoubleFlat, ToneAndSharpOrFlat(32, Sharp));  // 63 down a fifth: G sharp, 56
    EXPECT_EQ(KeySpelling::ToneToPitch(Key(0), fDoubleFlat), 56);
}

// Downward intervals mirror upward ones: -6 gives -3, where rounding down to the octave below
// would give -7 + 3 = -4. Whole octaves add 7 each, so 100 = 96 + 4 gives 56 + 2 = 58.
TEST(KeySpelling, StepsOfTheIntervalThatSemitonesName) {
    const struct {
        int semitones;
        int steps;
    } cases[] = {
        {0, 0},   {1, 1},   {2, 1},   {3, 2},    {4, 2},    {5, 3},    {6, 3},   {7, 4},    {8, 5},
        {9, 5},   {10, 6},  {11, 6},  {12, 7},   {13, 8},   {14, 8},   {19, 11}, {24, 14},  {-1, -1},
        {-2, -1}, {-5, -3}, {-6, -3}, {-7, -4},  {-12, -7}, {-14, -8}, {100, 58}, {-100, -58},
    };
    for (const auto& c : cases) EXPECT_EQ(KeySpelling::StepsOfInterval(c.semitones), c.steps) << c.semitones;
}

TEST(KeySpelling, MoveByStepsStaysInTheKey) {
    // The sign is worked out anew from the note's distance to the key's scale: F natural in G
    // major is one below F sharp, so on G it becomes a flat.
    const struct {
        int key;
        ToneAndSharpOrFlat from;
        int steps;
        ToneAndSharpOrFlat to;
    } cases[] = {
        {1, {38, kNone}, 1, {39, kNone}},   // G major: F sharp a step up is G
        {1, {38, Sharp}, 1, {39, kNone}},   // a sharp the key already gives goes with the move
        {0, {38, Sharp}, 1, {39, Sharp}},   // C major: F sharp is raised, so is the G it becomes
        {0, {38, Natural}, 1, {39, kNone}}, // a natural the key gives needs no sign
        {1, {38, Natural}, 1, {39, Flat}},  // G major: F natural lowers the degree; G flat
        {-1, {41, Natural}, 1, {42, Sharp}}, // F major: B natural raises it; C sharp
        {0, {38, 6}, 1, {39, 6}},           // double sharps stay double
        {1, {37, 6}, 1, {39, Sharp}},       // E double sharp up to F would be F triple sharp: G sharp
        {0, {35, kNone}, -1, {34, kNone}},  // down
        {2, {36, Flat}, 7, {43, Flat}},     // D major: D flat up an octave
        {0, {35, 0}, 1, {36, 0}},           // no kind: only the step moves
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeySpelling::MoveBySteps(Key(c.key), c.from, c.steps), c.to)
            << "key " << c.key << " step " << c.from.tone << " kind " << c.from.sharpOrFlat;
        // Kind 0 has no distance to compare, and a respelled note sits on another letter: G sharp
        // is 1 above G, where the E double sharp it came from was 2 above E.
        if (c.from.sharpOrFlat == 0 || c.to.tone != c.from.tone + c.steps) continue;
        // Moved within the key, the note keeps its distance from the key's scale.
        const int offKey = KeySpelling::ToneToPitch(Key(c.key), c.from) -
                           KeySpelling::ToneToPitch(Key(c.key), ToneAndSharpOrFlat(c.from.tone, kNone));
        EXPECT_EQ(KeySpelling::ToneToPitch(Key(c.key), c.to) -
                      KeySpelling::ToneToPitch(Key(c.key), ToneAndSharpOrFlat(c.to.tone, kNone)),
                  offKey);
    }
}

}  // namespace
