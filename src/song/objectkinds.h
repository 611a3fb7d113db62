#pragma once
// The constants every concrete notation class answers: its kind number (its identity), its
// class name, its display kind, the song list that holds it and the stored object type it
// passes to the object base, with its answers to the class-dependent yes/no questions.

#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/objecttypes.h"

namespace zt {

struct ObjectKindInfo {
    int kind;
    std::string_view className;
    int displayKind;
    int listType;
    int objectType;
    bool isAnnotation;
    bool affectsLayout;
    bool isPitched;          // also UsesPitchPosition
    bool isNote;             // also IsNoteLike
    bool isMidiNoteOrEvent;
    bool isText;
};

// Kind numbers.
enum ObjectKind : int {
    AfterTouchKind = 257,   // not a notation object
    BaseEndNoteKind = 260,  // not a notation object
    BeamKind = 262,
    ChannelPressureKind = 270,
    CClefKind = 271,
    CrescendoRegionKind = 272,
    DecrescendoRegionKind = 273,
    DoubleBarKind = 276,
    EndOfSongKind = 277,
    EventKind = 278,
    HighOctaveRegionKind = 284,
    KeySigKind = 286,
    LowOctaveRegionKind = 289,
    LyricKind = 290,
    MarkerKind = 292,
    MultiBarRestRegionKind = 294,
    NoteKind = 299,
    OrnamentKind = 304,
    PadKind = 306,
    PedalRegionKind = 307,
    PedalUpRegionKind = 308,
    PitchWheelKind = 309,
    RepeatStartKind = 313,
    RepeatContinueKind = 314,
    RepeatRegionKind = 315,
    RepeatEndKind = 316,
    ScaleRegionKind = 322,
    SlurKind = 325,
    StaveKind = 329,
    SymbolKind = 331,
    SysExKind = 333,
    GuitarTabKind = 334,
    TempoKind = 335,
    TextKind = 336,
    TieKind = 338,
    TimeSigKind = 340,
    TrackKind = 341,  // not a notation object
    TripletKind = 343,
};

// clang-format off
inline constexpr ObjectKindInfo ObjectKinds[] = {
    // kind                  class name            disp list  object type                annot. layout pitch. note   midi   text
    {BeamKind,               "Beam",               30,  2, BeamObjectType,               false, false, false, false, false, false},
    {ChannelPressureKind,    "ChannelPressure",    70,  1, ChannelPressureObjectType,    false, false, false, false, true,  false},
    {CClefKind,              "CClef",              131, 3, ClefObjectType,               false, true,  false, false, false, false},
    {CrescendoRegionKind,    "CrescendoRegion",    110, 1, CrescendoRegionObjectType,    false, false, false, false, false, false},
    {DecrescendoRegionKind,  "DecrescendoRegion",  110, 1, DecrescendoRegionObjectType,  false, false, false, false, false, false},
    {DoubleBarKind,          "DoubleBar",          100, 4, DoubleBarObjectType,          false, false, false, false, false, false},
    {EndOfSongKind,          "EndOfSong",          100, 4, EndOfSongObjectType,          false, true,  false, false, false, false},
    {EventKind,              "Event",              70,  1, EventObjectType,              false, false, false, false, true,  false},
    {HighOctaveRegionKind,   "HighOctaveRegion",   110, 1, HighOctaveRegionObjectType,   false, false, false, false, false, false},
    {KeySigKind,             "KeySig",             61,  3, KeySigObjectType,             false, true,  false, false, false, false},
    {LowOctaveRegionKind,    "LowOctaveRegion",    110, 1, LowOctaveRegionObjectType,    false, false, false, false, false, false},
    {LyricKind,              "Lyric",              50,  1, LyricObjectType,              true,  false, false, false, false, false},
    {MarkerKind,             "Marker",             12,  4, MarkerObjectType,             false, false, false, false, false, false},
    {MultiBarRestRegionKind, "RepeatRegion",       110, 1, MultiBarRestRegionObjectType, false, false, false, false, false, false},
    {NoteKind,               "Note",               10,  1, NoteObjectType,               false, false, true,  true,  true,  false},
    {OrnamentKind,           "Ornament",           11,  1, OrnamentObjectType,           true,  false, true,  false, false, false},
    {PadKind,                "Pad",                90,  4, PadObjectType,                false, true,  false, false, false, false},
    {PedalRegionKind,        "PedalRegion",        110, 1, PedalRegionObjectType,        false, false, false, false, false, false},
    {PedalUpRegionKind,      "PedalUpRegion",      110, 1, PedalUpRegionObjectType,      false, false, false, false, false, false},
    {PitchWheelKind,         "PitchWheel",         70,  1, PitchWheelObjectType,         false, false, false, false, true,  false},
    {RepeatStartKind,        "RepeatStart",        100, 4, RepeatStartObjectType,        false, false, false, false, false, false},
    {RepeatContinueKind,     "RepeatContinue",     110, 1, RepeatContinueObjectType,     false, false, false, false, false, false},
    {RepeatRegionKind,       "RepeatRegion",       110, 1, RepeatRegionObjectType,       false, false, false, false, false, false},
    {RepeatEndKind,          "RepeatEnd",          100, 4, RepeatEndObjectType,          false, false, false, false, false, false},
    {ScaleRegionKind,        "ScaleRegion",        110, 4, ScaleRegionObjectType,        false, true,  false, false, false, false},
    {SlurKind,               "Slur",               20,  2, SlurObjectType,               false, false, false, false, false, false},
    {StaveKind,              "Stave",              0,   6, StaveObjectType,              false, true,  false, false, false, false},
    {SymbolKind,             "Symbol",             85,  1, SymbolObjectType,             true,  false, true,  false, false, false},
    {SysExKind,              "SysEx",              70,  1, SysExObjectType,              false, false, false, false, true,  false},
    {GuitarTabKind,          "GuitarTab",          80,  1, GuitarTabObjectType,          true,  false, false, false, false, false},
    {TempoKind,              "Tempo",              120, 4, TempoObjectType,              false, false, false, false, false, false},
    {TextKind,               "Text",               51,  5, TextObjectType,               false, false, false, false, false, true},
    {TieKind,                "Tie",                20,  2, TieObjectType,                false, false, false, false, false, false},
    {TimeSigKind,            "TimeSig",            60,  4, TimeSigObjectType,            false, true,  false, false, false, false},
    {TripletKind,            "Triplet",            20,  2, TripletObjectType,            false, false, false, false, false, false},
};
// clang-format on

// The constants of a notation class by its kind number; none for other numbers (a track too).
constexpr std::optional<ObjectKindInfo> FindObjectKind(int kind) {
    for (const auto& info : ObjectKinds) {
        if (info.kind == kind) return info;
    }
    return std::nullopt;
}

// The constants of a kind of the table, for the classes' own constants: a kind the table lacks
// does not compile there.
constexpr const ObjectKindInfo& KindInfo(ObjectKind kind) {
    for (const auto& info : ObjectKinds) {
        if (info.kind == kind) return info;
    }
    throw std::invalid_argument("not a notation kind");
}
constexpr int ObjectTypeOf(ObjectKind kind) { return KindInfo(kind).objectType; }
constexpr int DisplayKindOf(ObjectKind kind) { return KindInfo(kind).displayKind; }
constexpr int ListTypeOf(ObjectKind kind) { return KindInfo(kind).listType; }

// Whether a stored object type is one of the connectors that join notes: tie, slur, beam, tuplet.
constexpr bool IsConnectorObjectType(int objectType) {
    for (const int type : {TieObjectType, SlurObjectType, BeamObjectType, TripletObjectType}) {
        if (type == objectType) return true;
    }
    return false;
}

}  // namespace zt
