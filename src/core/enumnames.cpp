#include "core/enumnames.h"

#include <array>
#include <ostream>
#include <string_view>

namespace {

struct ObjectTypeInfo {
    ObjectType code;
    const char* name;
    bool readFromFile;
};

// Codes missing here are named "Stave" and never read from a file.
constexpr ObjectTypeInfo kObjectTypes[] = {
    {0, "Stave", false},
    {1, "Key Signature", true},
    {2, "Time Signature", true},
    {3, "End Note", true},
    {5, "Tempo", true},
    {6, "Event", true},
    {7, "Tie", true},
    {8, "Slur", true},
    {9, "Beam", true},
    {10, "Static", true},
    {11, "Text", true},
    {12, "Lyric", true},
    {13, "Track", true},
    {14, "Ornament", true},
    {15, "Note", true},
    {16, "Marker", true},
    {17, "Guitar Tab", true},
    {18, "Channel Pressure", true},
    {19, "Pitch Wheel", true},
    {20, "After Touch", true},
    {21, "System Exclusive", true},
    {22, "Triplet", true},
    {30, "Jump", true},
    {31, "EndMark", true},
    {32, "Repeat Start", true},
    {33, "Repeat End", true},
    {34, "Double Line", true},
    {40, "Region", true},
    {41, "Pedal Region", true},
    {42, "Crescendo", true},
    {43, "Decrescendo", true},
    {44, "Low Octave", true},
    {45, "High Octave", true},
    {46, "Repeat Region", true},
    {47, "Repeat Continue", true},
    {48, "Pedal Up Region", true},
    {50, "Pad", true},
    {60, "Space", true},
    {70, "Symbol", true},
    {71, "Clef", true},
    {72, "MultiBar Rest", true},
    {74, "Rest", false},
    {75, "Ornament", false},
};

const ObjectTypeInfo* FindObjectType(ObjectType code) {
    for (const auto& info : kObjectTypes) {
        if (info.code == code) {
            return &info;
        }
    }
    return nullptr;
}

struct AccidentalInfo {
    int kind;
    const char* name;
    int storedCode;
};

constexpr std::array<AccidentalInfo, 6> kAccidentals = {{
    {1, "None", 0},
    {2, "Flat", 2},
    {3, "Sharp", 1},
    {4, "Natural", 3},
    {5, "DoubleFlat", 5},
    {6, "DoubleSharp", 4},
}};

// The accidental cycle of the keyboard shortcut, by kind.
constexpr std::array<int, 6> kAccidentalCycle = {1, 3, 6, 2, 5, 4};

// Flag-word bits of the sharp-or-flat values 2..8, in the order decoding tests them.
struct SharpOrFlatBit {
    std::uint16_t bit;
    std::int32_t sharpOrFlat;
};

constexpr std::array<SharpOrFlatBit, 7> kSharpOrFlatBits = {{
    {0x10, 3}, {0x20, 2}, {0x40, 4}, {0x100, 6}, {0x200, 5}, {0x400, 8}, {0x800, 7},
}};

constexpr std::uint16_t kHiddenBit = 0x1000;
constexpr std::uint16_t kSpareShowOffBit = 0x2000;

}  // namespace

ObjectType ObjectTypeFromFileCode(std::int16_t code) {
    const auto* info = FindObjectType(code);
    return info != nullptr && info->readFromFile ? code : 0;
}

std::string GetObjectTypeName(ObjectType type) {
    const auto* info = FindObjectType(type);
    return info != nullptr ? info->name : "Stave";
}

int ParseHeadType(const std::string& text) {
    return text == "Drum" ? 2 : 1;
}

std::string FormatHeadType(int headType) {
    return headType == 2 ? "Drum" : "Normal";
}

int NextHeadType(int headType) {
    return headType == 1 ? 2 : 1;
}

int ParseAccidental(const std::string& text) {
    for (const auto& info : kAccidentals) {
        if (text == info.name) {
            return info.kind;
        }
    }
    return 1;
}

std::string FormatAccidental(int kind) {
    for (const auto& info : kAccidentals) {
        if (kind == info.kind) {
            return info.name;
        }
    }
    return "None";
}

int NextAccidental(int kind) {
    for (std::size_t i = 0; i < kAccidentalCycle.size(); ++i) {
        if (kAccidentalCycle[i] == kind) {
            return kAccidentalCycle[(i + 1) % kAccidentalCycle.size()];
        }
    }
    return 1;
}

int MapFileAccidental(int storedCode) {
    for (const auto& info : kAccidentals) {
        if (storedCode == info.storedCode) {
            return info.kind;
        }
    }
    return 0;
}

int ParseDotCount(const std::string& text) {
    if (text == "Single") {
        return 1;
    }
    return text == "Double" ? 2 : 0;
}

std::string FormatDotCount(int dots) {
    if (dots == 1) {
        return "Single";
    }
    return dots == 2 ? "Double" : "None";
}

int NextDotCount(int dots) {
    return dots == 0 || dots == 1 ? dots + 1 : 0;
}

int ParseOrientation(const std::string& text) {
    return text == "Up" ? 1 : 0;
}

std::string FormatOrientation(int orientation) {
    return orientation == 1 ? "Up" : "Down";
}

NoteFlags DecodeNoteFlags(std::uint16_t word) {
    NoteFlags flags;
    flags.m_visible = (word & kHiddenBit) == 0;
    flags.m_spareShowFlag = (word & kSpareShowOffBit) == 0;
    for (const auto& entry : kSharpOrFlatBits) {
        if ((word & entry.bit) != 0) {
            flags.m_sharpOrFlat = entry.sharpOrFlat;  // a later bit wins
        }
    }
    return flags;
}

std::uint16_t EncodeNoteFlags(const NoteFlags& flags) {
    std::uint16_t word = 0;
    if (!flags.m_visible) {
        word |= kHiddenBit;
    }
    if (!flags.m_spareShowFlag) {
        word |= kSpareShowOffBit;
    }
    for (const auto& entry : kSharpOrFlatBits) {
        if (entry.sharpOrFlat == flags.m_sharpOrFlat) {
            word |= entry.bit;
        }
    }
    return word;
}

int NormaliseStoredKind(int kind) {
    return kind >= 1 && kind <= 4 ? kind : 0;
}

void WriteIntWidth6(std::ostream& out, int value) {
    // Padded by hand so that the stream's base, fill and alignment cannot change it.
    std::string text = std::to_string(value);
    if (text.size() < 6) {
        text.insert(0, 6 - text.size(), ' ');
    }
    out << text;
}
