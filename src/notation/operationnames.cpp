/*
 * Maps a notation object's kind and an operation on it to the text that names the operation. A
 * constant table holds one row per kind, and a linear search picks the row. Add and move texts
 * come straight from the row, while an edit text may first be sought in the string resources, with
 * the row's own text as the fallback. Nothing here is modified after start-up, so a lookup depends
 * only on its arguments and on what the resources give.
 */
#include "notation/operationnames.h"

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "song/objectkinds.h"

namespace zt {

namespace {

struct OperationNames {
    // The search key. The first matching row answers, so a second row for the same kind would
    // never be reached; the order of the rows is otherwise free.
    int kind;
    // Add and move texts are returned without a null check, so a new row must fill both: building
    // a std::string from nullptr is undefined.
    const char* add;
    const char* move;
    const char* edit;  // nullptr: no edit operation
    // Looked at only when the edit text is not null, so a row with an id needs that text as well.
    int editString;    // 0: the fixed text above
};

// clang-format off
constexpr OperationNames kOperationNames[] = {
    {kCClefKind,              "Add Clef",                 "Move Clef",                 "Edit Clef",           0},
    {kCrescendoRegionKind,    "Add Crescendo",            "Move RegionImpl",           nullptr,               0},
    {kDecrescendoRegionKind,  "Add Diminuendo",           "Move RegionImpl",           nullptr,               0},
    {kDoubleBarKind,          "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {kEndOfSongKind,          "Add End of Song",          "Move Bar zt::IPersistable", "Edit End of Song",    0},
    {kHighOctaveRegionKind,   "Add High Octave Region",   "Move RegionImpl",           nullptr,               0},
    {kKeySigKind,             "Add Key Signature",        "Move Key Signature",        "Edit Key Signature",  ids::kEditKeySigString},
    {kLowOctaveRegionKind,    "Add Low Octave Region",    "Move RegionImpl",           nullptr,               0},
    {kLyricKind,              "Add Lyric",                "Move Lyric",                "Edit Lyric",          ids::kEditLyricString},
    {kMarkerKind,             "Add Marker",               "Move Marker",               "Edit Marker",         ids::kEditMarkerString},
    {kMultiBarRestRegionKind, "Add Multibar rest",        "Move RegionImpl",           "Edit Multibar rest",  0},
    {kOrnamentKind,           "Add Ornament",             "Move Ornament",             "Edit Ornament",       ids::kEditOrnamentString},
    {kPadKind,                "Add Pad Space",            "Move Pad Space",            nullptr,               0},
    {kPedalRegionKind,        "Add Pedal Region",         "Move RegionImpl",           nullptr,               0},
    {kPedalUpRegionKind,      "Add Pedal Region",         "Move RegionImpl",           nullptr,               0},
    {kRepeatStartKind,        "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {kRepeatContinueKind,     "Add Repeat Region",        "Move RegionImpl",           "Edit Repeat Region",  0},
    {kRepeatRegionKind,       "Add Repeat Region",        "Move RegionImpl",           "Edit Repeat Region",  0},
    {kRepeatEndKind,          "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {kScaleRegionKind,        "Add Custom Space",         "Move Custom Space",         "Edit Custom Space",   0},
    {kSymbolKind,             "Add Symbol",               "Move Guitar Chord",         "Edit Symbol",         0},
    {kGuitarTabKind,          "Add Tab",                  "Move Guitar Chord",         "Edit Tab",            ids::kEditTabString},
    {kTempoKind,              "Add Tempo",                "Move Tempo",                "Edit Tempo",          ids::kEditTempoString},
    {kTextKind,               "Add Text",                 "Move Text",                 "Edit Text",           ids::kEditTextString},
    {kTimeSigKind,            "Add Time Signature",       "Move Time Signature",       "Edit Time Signature", ids::kEditTimeSigString},
};
// clang-format on

}  // namespace

std::string NotationOperationName(int kind, NotationOperation operation) {
    for (const auto& names : kOperationNames) {
        if (names.kind != kind) continue;
        switch (operation) {
        case NotationOperation::Add:
            return names.add;
        case NotationOperation::Move:
            return names.move;
        case NotationOperation::Edit:
            // Has to come before the return of the fixed text, which would otherwise build a
            // string from nullptr. For kPadKind, Edit ends here with an empty name.
            if (!names.edit) return {};
            if (names.editString != 0) {
                // An empty result falls through to the fixed text: kLyricKind gives "Edit Lyric"
                // when its string loads empty.
                if (auto text = LoadResString(names.editString); !text.empty()) return text;
            }
            return names.edit;
        }
    }
    // Reached when no row has the kind.
    return {};
}

}  // namespace zt
