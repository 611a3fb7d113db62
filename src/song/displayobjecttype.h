#pragma once
// Display kinds: which object, part of an object or decoration a display object shows.
// Below 1000 whole objects (hit, selected, moved), 1000 to 1999 parts and ends (hit, given a
// handle), 2000 and above decorations (drawn only).

namespace zt {

// The codes are plain ints; the names stay inside the type so they cannot hide the classes
// of the same names.
struct DisplayObjectType {
    enum : int {
        Stave = 0,
        StaveObject = 2,
        Note = 10,
        Ornament = 11,
        Marker = 12,
        Tie = 20,
        Beam = 30,
        Slur = 40,
        Triplet = 45,
        Lyric = 50,
        Text = 51,
        TimeSig = 60,
        KeySig = 61,
        MidiEvent = 70,
        GuitarTab = 80,
        Symbol = 85,
        Pad = 90,
        Jump = 100,
        Region = 110,
        RegionStart = 115,
        Tempo = 120,
        Space = 130,
        Clef = 131,
        HiddenObject = 900,
        TieLeft = 1010,
        TieRight = 1011,
        BeamLeft = 1020,
        BeamRight = 1021,
        SlurLeft = 1030,
        SlurRight = 1031,
        PadEnd = 1040,
        StaveTitle = 1050,
        RegionEnd = 1060,
        RegionTo = 1080,
        NoteAccident = 1100,
        TripletLeft = 1140,
        TripletRight = 1141,
        SupRegion = 2010,
        StaveClef = 2020,
        StaveBrace = 2021,
        StaveBar = 2023,
        BarNumber = 2024,
        NoteTail = 2030,
        NoteStem = 2031,
        NoteDot = 2033,
        NoteAccent = 2034,
        NoteLedgerLines = 2035,
        JumpExtra = 2040,
        TieExtra = 2050,
        SlurExtra = 2060,
        TripletExtra = 2070,
        BeamExtra = 2080,
        GuitarTabName = 2090,
        RegionThru = 2100,
    };
};

// The first code of the parts and of the decorations.
inline constexpr int kFirstPartKind = 1000;
inline constexpr int kFirstDecorationKind = 2000;
// The clef at a line's start where a clef change is in force: the first kind + the clef type
// 1 to 4, the first kind itself for any other type. Decorations without a name of their own.
inline constexpr int kFirstLineClefKind = 2101;
inline constexpr int kLastLineClefKind = 2105;

// The code itself when it is a named kind, else 0 (so unnamed codes count as whole objects).
int ToDisplayObjectType(int code);
// The kind's name for diagnostics: "Stave" for 0, "Invalid" for a code without a name.
const char* DisplayObjectTypeName(int code);

}  // namespace zt
