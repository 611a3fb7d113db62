#pragma once
// Spelled pitches: a stave step (seven to the octave) with an accidental kind. Plain values.

// A pitch counted in steps of some scale.
class BaseTone {
public:
    virtual ~BaseTone() = default;
    virtual int StepsPerOctave() const = 0;

protected:
    BaseTone() = default;
    BaseTone(const BaseTone&) = default;
    BaseTone& operator=(const BaseTone&) = default;
};

// Stave steps to the octave, one for each letter C to B.
inline constexpr int kStepsPerOctave = 7;

// A stave step: octave × 7 + letter (C 0, D 1, E 2, F 3, G 4, A 5, B 6). In C major step 35,
// the C of octave 5, sounds as MIDI pitch 60.
class WholeTone : public BaseTone {
public:
    WholeTone() = default;
    explicit WholeTone(int step) : tone(step) {}
    // 'A'..'G' or 'a'..'g' in the octave; any other character gives the octave's C.
    WholeTone(int octave, char letter);

    int StepsPerOctave() const override { return kStepsPerOctave; }

    int tone = 0;
};

// A pitch counted in semitones.
class SemiTone : public BaseTone {
public:
    int StepsPerOctave() const override { return 12; }
};

// The accidental kinds of a spelled step; the first leaves the accidental to the key signature.
inline constexpr int kNoAccidentalKind = 1;
inline constexpr int kFlatKind = 2;
inline constexpr int kSharpKind = 3;
inline constexpr int kNaturalKind = 4;
inline constexpr int kDoubleFlatKind = 5;
inline constexpr int kDoubleSharpKind = 6;

// A stave step with its accidental kind.
class ToneAndSharpOrFlat : public WholeTone {
public:
    ToneAndSharpOrFlat() = default;
    ToneAndSharpOrFlat(int step, int kind) : WholeTone(step), sharpOrFlat(kind) {}

    friend bool operator==(const ToneAndSharpOrFlat& a, const ToneAndSharpOrFlat& b) {
        return a.tone == b.tone && a.sharpOrFlat == b.sharpOrFlat;
    }

    int sharpOrFlat = kNoAccidentalKind;
};
