#include "core/keyspelling.h"

#include <array>
#include <stdexcept>

#include "core/helpers.h"

namespace {

constexpr int kLowestKey = -7;
constexpr int kHighestKey = 7;

// By key number -7..7.
constexpr std::array<int, 15> kTonicSemitone = {11, 6, 1, 8, 3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1};
constexpr std::array<int, 15> kTonicStep = {7, 4, 1, 5, 2, 6, 3, 0, 4, 1, 5, 2, 6, 3, 0};

// The major scale: semitones above C of each letter C..B.
constexpr std::array<int, 7> kScaleSemitone = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<char, 7> kLetters = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};

// The major-key table for the tonic semitones 0..11; other rows repeat these an octave
// (12 semitones, 7 steps) away.
constexpr KeySpelling::KeyRow kKeyRows[12] = {
    {0, {0, "C Major", 0}, {0, "C Major", 0}},
    {1, {0, "C# Major", 7}, {1, "Db Major", -5}},
    {2, {1, "D Major", 2}, {1, "D Major", KeySpelling::kNoKey}},
    {3, {1, "D# Major", KeySpelling::kNoKey}, {2, "Eb Major", -3}},
    {4, {2, "E Major", 4}, {2, "E Major", KeySpelling::kNoKey}},
    {5, {3, "F Major", KeySpelling::kNoKey}, {3, "F Major", -1}},
    {6, {3, "F# Major", 6}, {4, "Gb Major", -6}},
    {7, {4, "G Major", 1}, {4, "G Major", KeySpelling::kNoKey}},
    {8, {4, "G# Major", KeySpelling::kNoKey}, {5, "Ab Major", -4}},
    {9, {5, "A Major", 3}, {5, "A Major", KeySpelling::kNoKey}},
    {10, {5, "A# Major", KeySpelling::kNoKey}, {6, "Bb Major", -2}},
    {11, {6, "B Major", 5}, {7, "Cb Major", -7}},
};

constexpr int kKeyTableLowest = -12;
constexpr int kKeyTableHighest = 24;
constexpr int kNaturalTableLowest = -7;
constexpr int kNaturalTableHighest = 14;

// Natural-note semitone of any step; the table's rows follow the same rule, so steps that
// odd keys or very low notes reach beyond the table still get the right value.
constexpr int Natural(int step) {
    return 12 * zt::FloorDiv(step, 7) + kScaleSemitone[zt::FloorMod(step, 7)];
}

KeySpelling::KeyRow KeyRowOf(int semitone) {
    const int octave = zt::FloorDiv(semitone, 12);
    KeySpelling::KeyRow row = kKeyRows[zt::FloorMod(semitone, 12)];
    row.semitone = semitone;
    row.sharp.tonicStep += 7 * octave;
    row.flat.tonicStep += 7 * octave;
    return row;
}

// The tonic step that the key's own direction gives a semitone: sharp spellings in C major
// and the sharp keys, flat spellings in the flat keys.
int SpelledStep(int key, int semitone) {
    const auto row = KeyRowOf(semitone);
    return key >= 0 ? row.sharp.tonicStep : row.flat.tonicStep;
}

bool IsKey(int key) {
    return key >= kLowestKey && key <= kHighestKey;
}

}  // namespace

int KeySpelling::TonicSemitone(int key) {
    return IsKey(key) ? kTonicSemitone[key - kLowestKey] : -1;
}

int KeySpelling::SemitonesBetweenKeys(int from, int to) {
    if (!IsKey(from) || !IsKey(to)) return 0;
    const int up = ((TonicSemitone(to) - TonicSemitone(from)) % 12 + 12) % 12;
    return up > 6 ? up - 12 : up;
}

int KeySpelling::TonicStep(int key) {
    return IsKey(key) ? kTonicStep[key - kLowestKey] : -1;
}

int KeySpelling::AccidentalOffset(int kind) {
    switch (kind) {
    case kNoAccidentalKind:
        return -127;
    case kFlatKind:
        return -1;
    case kSharpKind:
        return 1;
    case kNaturalKind:
        return 0;
    case kDoubleFlatKind:
        return -2;
    case kDoubleSharpKind:
        return 2;
    default:
        return 127;
    }
}

int KeySpelling::AccidentalFromOffset(int offset) {
    switch (offset) {
    case -127:
        return kNoAccidentalKind;
    case -2:
        return kDoubleFlatKind;
    case -1:
        return kFlatKind;
    case 0:
        return kNaturalKind;
    case 1:
        return kSharpKind;
    case 2:
        return kDoubleSharpKind;
    default:
        return kNotAnAccidentalKind;
    }
}

int KeySpelling::DegreeOfSemitone(const KeyRecord& key, int s) {
    const int tonic = TonicSemitone(key.key);
    return SpelledStep(key.key, tonic + s) - SpelledStep(key.key, tonic);
}

int KeySpelling::SignOfPitch(const KeyRecord& key, int tone, int pitch) {
    return AccidentalFromOffset(pitch - ToneToPitch(key, {tone, kNaturalKind}));
}

ToneAndSharpOrFlat KeySpelling::MoveBySteps(const KeyRecord& key, const ToneAndSharpOrFlat& tone, int steps) {
    const int step = tone.tone + steps;
    const int offset = AccidentalOffset(tone.sharpOrFlat);
    // Kind 1 follows the key wherever it lands; a kind that is none has no distance to keep.
    if (offset < -2 || offset > 2) return {step, tone.sharpOrFlat};
    const int deviation = ToneToPitch(key, tone) - ToneToPitch(key, {tone.tone, kNoAccidentalKind});
    if (deviation == 0) return {step, kNoAccidentalKind};
    const int target = ToneToPitch(key, {step, kNoAccidentalKind}) + deviation;
    const int kind = AccidentalFromOffset(target - ToneToPitch(key, {step, kNaturalKind}));
    // Beyond a double sharp or flat the pitch is spelled afresh.
    return kind != kNotAnAccidentalKind ? ToneAndSharpOrFlat(step, kind) : PitchToTone(key, target);
}

int KeySpelling::StepsOfInterval(int semitones) {
    // Unison, minor and major second, minor and major third, fourth, augmented fourth, fifth,
    // minor and major sixth, minor and major seventh.
    static constexpr std::array<int, 12> kSteps = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    const int size = semitones < 0 ? -semitones : semitones;
    const int steps = 7 * (size / 12) + kSteps[static_cast<std::size_t>(size % 12)];
    return semitones < 0 ? -steps : steps;
}

int KeySpelling::KeyAccidentalOfDegree(const KeyRecord& key, int d) {
    return AccidentalFromOffset(TonicSemitone(key.key) + Natural(d) - Natural(TonicStep(key.key) + d));
}

int KeySpelling::ToneToPitch(const KeyRecord& key, const ToneAndSharpOrFlat& tone) {
    const int steps = tone.StepsPerOctave();
    const int octave = tone.tone / steps;
    const int letter = tone.tone % steps;
    if (tone.sharpOrFlat == kNoAccidentalKind) {
        return 12 * octave + TonicSemitone(key.key) + Natural(letter - TonicStep(key.key));
    }
    return 12 * octave + Natural(letter) + AccidentalOffset(tone.sharpOrFlat);
}

ToneAndSharpOrFlat KeySpelling::PitchToTone(const KeyRecord& key, int pitch) {
    const int tonic = TonicSemitone(key.key);
    const int octave = zt::FloorDiv(pitch - tonic, 12);
    const int s = zt::FloorMod(pitch - tonic, 12);
    const int degree = DegreeOfSemitone(key, s);
    const int deviation = s - Natural(degree);
    const int kind = deviation == 0
                         ? kNoAccidentalKind
                         : AccidentalFromOffset(deviation + AccidentalOffset(KeyAccidentalOfDegree(key, degree)));
    return ToneAndSharpOrFlat(7 * octave + TonicStep(key.key) + degree, kind);
}

KeyRecord& KeySpelling::TransposeKey(KeyRecord& key, const TransposeRequest& request) {
    // Widened so that no amount can overflow; the row is then always 0..11.
    const long long t = static_cast<long long>(TonicSemitone(key.key)) + request.amount;
    const long long octave = t >= 0 ? t / 12 : -((-t + 11) / 12);
    const KeyRow& row = kKeyRows[t - 12 * octave];
    const int preferred = request.preferSharps != 0 ? row.sharp.key : row.flat.key;
    const int other = request.preferSharps != 0 ? row.flat.key : row.sharp.key;
    key.key = preferred != kNoKey ? preferred : other;
    key.companion = request.companion;
    key.octave = static_cast<int>(octave);
    return key;
}

ToneAndSharpOrFlat& KeySpelling::TransposeTone(const KeyRecord& from, const KeyRecord& to, ToneAndSharpOrFlat& tone) {
    const int steps = tone.StepsPerOctave();
    const int letter = tone.tone % steps;
    const int degree = letter - TonicStep(from.key);
    const int deviation = tone.sharpOrFlat == kNoAccidentalKind ? 0
                                                                : Natural(letter) + AccidentalOffset(tone.sharpOrFlat) -
                                                                      TonicSemitone(from.key) - Natural(degree);
    const int target = TonicSemitone(to.key) + Natural(degree) + deviation;
    const int step = degree + TonicStep(to.key);

    ToneAndSharpOrFlat moved(steps * (tone.tone / steps) + step + 7 * to.octave, tone.sharpOrFlat);
    if (tone.sharpOrFlat != kNoAccidentalKind) {
        moved.sharpOrFlat = AccidentalFromOffset(target - Natural(step));
    }
    const bool wasSpelled = AccidentalOffset(tone.sharpOrFlat) != 127;
    if (moved.sharpOrFlat == kNotAnAccidentalKind && wasSpelled) {
        // The same degree would need a triple accidental: spell the sounding pitch in the new
        // key instead, so the note still moves by exactly the amount and stays playable.
        const int pitch = ToneToPitch(from, tone) + TonicSemitone(to.key) + 12 * to.octave - TonicSemitone(from.key);
        moved = PitchToTone(to, pitch);
    }
    tone = moved;
    return tone;
}

KeySpelling::KeyRow KeySpelling::KeyTableEntry(int semitone) {
    if (semitone < kKeyTableLowest || semitone > kKeyTableHighest) {
        throw std::out_of_range("key table row outside -12..24");
    }
    return KeyRowOf(semitone);
}

KeySpelling::NaturalRow KeySpelling::WholeToneEntry(int step) {
    if (step < kNaturalTableLowest || step > kNaturalTableHighest) {
        throw std::out_of_range("natural-note table row outside -7..14");
    }
    return {Natural(step), kLetters[zt::FloorMod(step, 7)]};
}
