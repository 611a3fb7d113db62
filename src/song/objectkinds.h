#pragma once
// The constants every concrete notation class answers: its kind number (its identity), its
// class name, its display kind, the song list that holds it and the stored object type it
// passes to the object base, with its answers to the class-dependent yes/no questions.

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/objecttypes.h"
#include "song/displayobjecttype.h"
#include "song/listtype.h"

namespace zt {

struct ObjectKindInfo {
    int kind;
    std::string_view className;
    int displayKind;
    int listType;
    int objectType;
    bool isAnnotation;
    bool affectsLayout;
    bool isPitched;  // also UsesPitchPosition
    bool isNote;     // also IsNoteLike
    bool isMidiNoteOrEvent;
    bool isText;
};

// Kind numbers.
enum ObjectKind : int {
    kAfterTouchKind = 257,   // not a notation object
    kBaseEndNoteKind = 260,  // not a notation object
    kBeamKind = 262,
    kChannelPressureKind = 270,
    kCClefKind = 271,
    kCrescendoRegionKind = 272,
    kDecrescendoRegionKind = 273,
    kDoubleBarKind = 276,
    kEndOfSongKind = 277,
    kEventKind = 278,
    kHighOctaveRegionKind = 284,
    kKeySigKind = 286,
    kLowOctaveRegionKind = 289,
    kLyricKind = 290,
    kMarkerKind = 292,
    kMultiBarRestRegionKind = 294,
    kNoteKind = 299,
    kOrnamentKind = 304,
    kPadKind = 306,
    kPedalRegionKind = 307,
    kPedalUpRegionKind = 308,
    kPitchWheelKind = 309,
    kRepeatStartKind = 313,
    kRepeatContinueKind = 314,
    kRepeatRegionKind = 315,
    kRepeatEndKind = 316,
    kScaleRegionKind = 322,
    kSlurKind = 325,
    kStaveKind = 329,
    kSymbolKind = 331,
    kSysExKind = 333,
    kGuitarTabKind = 334,
    kTempoKind = 335,
    kTextKind = 336,
    kTieKind = 338,
    kTimeSigKind = 340,
    kTrackKind = 341,  // not a notation object
    kTripletKind = 343,
};

// A multi-bar rest answers RepeatRegion's class name: the log records that name an object's
// class have always called it so. Slurs and tuplets answer the tie's display kind: the curved
// connectors share one kind of display object.
// clang-format off
inline constexpr ObjectKindInfo kObjectKinds[] = {
    // kind                   class name            display kind                   list               object type                    annot. layout pitch. note   midi   text
    {kBeamKind,               "Beam",               DisplayObjectType::Beam,       kExtrasListType,   BeamObjectType,                false, false, false, false, false, false},
    {kChannelPressureKind,    "ChannelPressure",    DisplayObjectType::MidiEvent,  kNoteListType,     ChannelPressureObjectType,     false, false, false, false, true,  false},
    {kCClefKind,              "CClef",              DisplayObjectType::Clef,       kKeySigListType,   ClefObjectType,                false, true,  false, false, false, false},
    {kCrescendoRegionKind,    "CrescendoRegion",    DisplayObjectType::Region,     kNoteListType,     CrescendoRegionObjectType,     false, false, false, false, false, false},
    {kDecrescendoRegionKind,  "DecrescendoRegion",  DisplayObjectType::Region,     kNoteListType,     DecrescendoRegionObjectType,   false, false, false, false, false, false},
    {kDoubleBarKind,          "DoubleBar",          DisplayObjectType::Jump,       kGlobalsListType,  DoubleBarObjectType,           false, false, false, false, false, false},
    {kEndOfSongKind,          "EndOfSong",          DisplayObjectType::Jump,       kGlobalsListType,  EndOfSongObjectType,           false, true,  false, false, false, false},
    {kEventKind,              "Event",              DisplayObjectType::MidiEvent,  kNoteListType,     EventObjectType,               false, false, false, false, true,  false},
    {kHighOctaveRegionKind,   "HighOctaveRegion",   DisplayObjectType::Region,     kNoteListType,     HighOctaveRegionObjectType,    false, false, false, false, false, false},
    {kKeySigKind,             "KeySig",             DisplayObjectType::KeySig,     kKeySigListType,   KeySigObjectType,              false, true,  false, false, false, false},
    {kLowOctaveRegionKind,    "LowOctaveRegion",    DisplayObjectType::Region,     kNoteListType,     LowOctaveRegionObjectType,     false, false, false, false, false, false},
    {kLyricKind,              "Lyric",              DisplayObjectType::Lyric,      kNoteListType,     LyricObjectType,               true,  false, false, false, false, false},
    {kMarkerKind,             "Marker",             DisplayObjectType::Marker,     kGlobalsListType,  MarkerObjectType,              false, false, false, false, false, false},
    {kMultiBarRestRegionKind, "RepeatRegion",       DisplayObjectType::Region,     kNoteListType,     MultiBarRestRegionObjectType,  false, false, false, false, false, false},
    {kNoteKind,               "Note",               DisplayObjectType::Note,       kNoteListType,     NoteObjectType,                false, false, true,  true,  true,  false},
    {kOrnamentKind,           "Ornament",           DisplayObjectType::Ornament,   kNoteListType,     OrnamentObjectType,            true,  false, true,  false, false, false},
    {kPadKind,                "Pad",                DisplayObjectType::Pad,        kGlobalsListType,  PadObjectType,                 false, true,  false, false, false, false},
    {kPedalRegionKind,        "PedalRegion",        DisplayObjectType::Region,     kNoteListType,     PedalRegionObjectType,         false, false, false, false, false, false},
    {kPedalUpRegionKind,      "PedalUpRegion",      DisplayObjectType::Region,     kNoteListType,     PedalUpRegionObjectType,       false, false, false, false, false, false},
    {kPitchWheelKind,         "PitchWheel",         DisplayObjectType::MidiEvent,  kNoteListType,     PitchWheelObjectType,          false, false, false, false, true,  false},
    {kRepeatStartKind,        "RepeatStart",        DisplayObjectType::Jump,       kGlobalsListType,  RepeatStartObjectType,         false, false, false, false, false, false},
    {kRepeatContinueKind,     "RepeatContinue",     DisplayObjectType::Region,     kNoteListType,     RepeatContinueObjectType,      false, false, false, false, false, false},
    {kRepeatRegionKind,       "RepeatRegion",       DisplayObjectType::Region,     kNoteListType,     RepeatRegionObjectType,        false, false, false, false, false, false},
    {kRepeatEndKind,          "RepeatEnd",          DisplayObjectType::Jump,       kGlobalsListType,  RepeatEndObjectType,           false, false, false, false, false, false},
    {kScaleRegionKind,        "ScaleRegion",        DisplayObjectType::Region,     kGlobalsListType,  ScaleRegionObjectType,         false, true,  false, false, false, false},
    {kSlurKind,               "Slur",               DisplayObjectType::Tie,        kExtrasListType,   SlurObjectType,                false, false, false, false, false, false},
    {kStaveKind,              "Stave",              DisplayObjectType::Stave,      kStaveListType,    StaveObjectType,               false, true,  false, false, false, false},
    {kSymbolKind,             "Symbol",             DisplayObjectType::Symbol,     kNoteListType,     SymbolObjectType,              true,  false, true,  false, false, false},
    {kSysExKind,              "SysEx",              DisplayObjectType::MidiEvent,  kNoteListType,     SysExObjectType,               false, false, false, false, true,  false},
    {kGuitarTabKind,          "GuitarTab",          DisplayObjectType::GuitarTab,  kNoteListType,     GuitarTabObjectType,           true,  false, false, false, false, false},
    {kTempoKind,              "Tempo",              DisplayObjectType::Tempo,      kGlobalsListType,  TempoObjectType,               false, false, false, false, false, false},
    {kTextKind,               "Text",               DisplayObjectType::Text,       kTextListType,     TextObjectType,                false, false, false, false, false, true},
    {kTieKind,                "Tie",                DisplayObjectType::Tie,        kExtrasListType,   TieObjectType,                 false, false, false, false, false, false},
    {kTimeSigKind,            "TimeSig",            DisplayObjectType::TimeSig,    kGlobalsListType,  TimeSigObjectType,             false, true,  false, false, false, false},
    {kTripletKind,            "Triplet",            DisplayObjectType::Tie,        kExtrasListType,   TripletObjectType,             false, false, false, false, false, false},
};
// clang-format on

namespace detail {

// Each kind number's place in the table, -1 for none: asked for every object of a list walk,
// the answer is a look at one slot, not a search of the table.
inline constexpr auto kKindRange = [] {
    std::pair<int, int> range{kObjectKinds[0].kind, kObjectKinds[0].kind};
    for (const auto& info : kObjectKinds) range = {std::min(range.first, info.kind), std::max(range.second, info.kind)};
    return range;
}();
inline constexpr auto kKindPlaces = [] {
    std::array<int, kKindRange.second - kKindRange.first + 1> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < std::size(kObjectKinds); ++i)
        places[static_cast<std::size_t>(kObjectKinds[i].kind - kKindRange.first)] = static_cast<int>(i);
    return places;
}();

constexpr int KindPlace(int kind) {
    if (kind < kKindRange.first || kind > kKindRange.second) return -1;
    return kKindPlaces[static_cast<std::size_t>(kind - kKindRange.first)];
}

}  // namespace detail

// The constants of a notation class by its kind number; none for other numbers (a track too).
constexpr std::optional<ObjectKindInfo> FindObjectKind(int kind) {
    const int place = detail::KindPlace(kind);
    if (place < 0) return std::nullopt;
    return kObjectKinds[place];
}

// Whether the kind number names a notation class.
constexpr bool IsNotationKind(int kind) {
    return detail::KindPlace(kind) >= 0;
}

// The constants of a kind of the table, for the classes' own constants: a kind the table lacks
// does not compile there.
constexpr const ObjectKindInfo& KindInfo(ObjectKind kind) {
    for (const auto& info : kObjectKinds) {
        if (info.kind == kind) return info;
    }
    throw std::invalid_argument("not a notation kind");
}
constexpr int ObjectTypeOf(ObjectKind kind) {
    return KindInfo(kind).objectType;
}
constexpr int DisplayKindOf(ObjectKind kind) {
    return KindInfo(kind).displayKind;
}
constexpr int ListTypeOf(ObjectKind kind) {
    return KindInfo(kind).listType;
}
// The class name of a class's kind, for its GetClassName.
template <int Kind>
std::string ClassNameOf() {
    static constexpr std::string_view kName = KindInfo(static_cast<ObjectKind>(Kind)).className;
    return std::string(kName);
}

// Whether a stored object type is one of the connectors that join notes: tie, slur, beam, tuplet.
constexpr bool IsConnectorObjectType(int objectType) {
    for (const int type : {TieObjectType, SlurObjectType, BeamObjectType, TripletObjectType}) {
        if (type == objectType) return true;
    }
    return false;
}

}  // namespace zt
