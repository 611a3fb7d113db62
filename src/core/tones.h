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

// The accidental kinds of a spelled step, as notes store them: plain numbers, so an unknown
// stored number stays what it was. The first leaves the accidental to the key signature.
enum AccidentalKind : int {
    kNotAnAccidentalKind = 0,  // what no offset maps to (KeySpelling::AccidentalFromOffset)
    kNoAccidentalKind = 1,
    kFlatKind = 2,
    kSharpKind = 3,
    kNaturalKind = 4,
    kDoubleFlatKind = 5,
    kDoubleSharpKind = 6,
};

// A kind that draws a sign of its own beside the head.
[[nodiscard]] constexpr bool IsWrittenAccidental(int kind) {
    return kind >= kFlatKind && kind <= kDoubleSharpKind;
}

// A double flat, or a double sharp drawn as two sharps: two signs side by side.
[[nodiscard]] constexpr bool IsTwoSignAccidental(int kind, bool doubleSharpSign) {
    return kind == kDoubleFlatKind || (kind == kDoubleSharpKind && !doubleSharpSign);
}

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
