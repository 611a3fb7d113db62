#include "notation/operationnames.h"

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "song/objectkinds.h"

namespace zt {

namespace {

struct OperationNames {
    int kind;
    const char* add;
    const char* move;
    const char* edit;  // nullptr: no edit operation
    int editString;    // 0: the fixed text above
};

// clang-format off
constexpr OperationNames Names[] = {
    {CClefKind,              "Add Clef",                 "Move Clef",                 "Edit Clef",           0},
    {CrescendoRegionKind,    "Add Crescendo",            "Move RegionImpl",           nullptr,               0},
    {DecrescendoRegionKind,  "Add Diminuendo",           "Move RegionImpl",           nullptr,               0},
    {DoubleBarKind,          "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {EndOfSongKind,          "Add End of Song",          "Move Bar zt::IPersistable", "Edit End of Song",    0},
    {HighOctaveRegionKind,   "Add High Octave Region",   "Move RegionImpl",           nullptr,               0},
    {KeySigKind,             "Add Key Signature",        "Move Key Signature",        "Edit Key Signature",  ids::kEditKeySigString},
    {LowOctaveRegionKind,    "Add Low Octave Region",    "Move RegionImpl",           nullptr,               0},
    {LyricKind,              "Add Lyric",                "Move Lyric",                "Edit Lyric",          ids::kEditLyricString},
    {MarkerKind,             "Add Marker",               "Move Marker",               "Edit Marker",         ids::kEditMarkerString},
    {MultiBarRestRegionKind, "Add Multibar rest",        "Move RegionImpl",           "Edit Multibar rest",  0},
    {OrnamentKind,           "Add Ornament",             "Move Ornament",             "Edit Ornament",       ids::kEditOrnamentString},
    {PadKind,                "Add Pad Space",            "Move Pad Space",            nullptr,               0},
    {PedalRegionKind,        "Add Pedal Region",         "Move RegionImpl",           nullptr,               0},
    {PedalUpRegionKind,      "Add Pedal Region",         "Move RegionImpl",           nullptr,               0},
    {RepeatStartKind,        "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {RepeatContinueKind,     "Add Repeat Region",        "Move RegionImpl",           "Edit Repeat Region",  0},
    {RepeatRegionKind,       "Add Repeat Region",        "Move RegionImpl",           "Edit Repeat Region",  0},
    {RepeatEndKind,          "Add Bar zt::IPersistable", "Move Bar zt::IPersistable", nullptr,               0},
    {ScaleRegionKind,        "Add Custom Space",         "Move Custom Space",         "Edit Custom Space",   0},
    {SymbolKind,             "Add Symbol",               "Move Guitar Chord",         "Edit Symbol",         0},
    {GuitarTabKind,          "Add Tab",                  "Move Guitar Chord",         "Edit Tab",            ids::kEditTabString},
    {TempoKind,              "Add Tempo",                "Move Tempo",                "Edit Tempo",          ids::kEditTempoString},
    {TextKind,               "Add Text",                 "Move Text",                 "Edit Text",           ids::kEditTextString},
    {TimeSigKind,            "Add Time Signature",       "Move Time Signature",       "Edit Time Signature", ids::kEditTimeSigString},
};
// clang-format on

}  // namespace

std::string NotationOperationName(int kind, NotationOperation operation) {
    for (const auto& names : Names) {
        if (names.kind != kind) continue;
        switch (operation) {
        case NotationOperation::Add: return names.add;
        case NotationOperation::Move: return names.move;
        case NotationOperation::Edit:
            if (!names.edit) return {};
            if (names.editString != 0) {
                if (auto text = LoadResString(names.editString); !text.empty()) return text;
            }
            return names.edit;
        }
    }
    return {};
}

}  // namespace zt
