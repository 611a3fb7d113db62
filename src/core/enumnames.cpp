#include "core/cleftype.h"
#include "core/enumnames.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

#include "core/objecttypes.h"

namespace {

struct ObjectTypeInfo {
    ObjectType code;
    const char* name;
    bool readFromFile;
};

// Codes missing here are named "Stave" and never read from a file.
constexpr ObjectTypeInfo kObjectTypes[] = {
    {zt::StaveObjectType, "Stave", false},
    {zt::KeySigObjectType, "Key Signature", true},
    {zt::TimeSigObjectType, "Time Signature", true},
    {zt::NoteEndObjectType, "End Note", true},
    {zt::TempoObjectType, "Tempo", true},
    {zt::EventObjectType, "Event", true},
    {zt::TieObjectType, "Tie", true},
    {zt::SlurObjectType, "Slur", true},
    {zt::BeamObjectType, "Beam", true},
    {zt::StaticObjectType, "Static", true},
    {zt::TextObjectType, "Text", true},
    {zt::LyricObjectType, "Lyric", true},
    {zt::TrackObjectType, "Track", true},
    {zt::OrnamentObjectType, "Ornament", true},
    {zt::NoteObjectType, "Note", true},
    {zt::MarkerObjectType, "Marker", true},
    {zt::GuitarTabObjectType, "Guitar Tab", true},
    {zt::ChannelPressureObjectType, "Channel Pressure", true},
    {zt::PitchWheelObjectType, "Pitch Wheel", true},
    {zt::AfterTouchObjectType, "After Touch", true},
    {zt::SysExObjectType, "System Exclusive", true},
    {zt::TripletObjectType, "Triplet", true},
    {zt::JumpObjectType, "Jump", true},
    {zt::EndOfSongObjectType, "EndMark", true},
    {zt::RepeatStartObjectType, "Repeat Start", true},
    {zt::RepeatEndObjectType, "Repeat End", true},
    {zt::DoubleBarObjectType, "Double Line", true},
    {zt::RegionObjectType, "Region", true},
    {zt::PedalRegionObjectType, "Pedal Region", true},
    {zt::CrescendoRegionObjectType, "Crescendo", true},
    {zt::DecrescendoRegionObjectType, "Decrescendo", true},
    {zt::LowOctaveRegionObjectType, "Low Octave", true},
    {zt::HighOctaveRegionObjectType, "High Octave", true},
    {zt::RepeatRegionObjectType, "Repeat Region", true},
    {zt::RepeatContinueObjectType, "Repeat Continue", true},
    {zt::PedalUpRegionObjectType, "Pedal Up Region", true},
    {zt::PadObjectType, "Pad", true},
    {zt::ScaleRegionObjectType, "Space", true},
    {zt::SymbolObjectType, "Symbol", true},
    {zt::ClefObjectType, "Clef", true},
    {zt::MultiBarRestRegionObjectType, "MultiBar Rest", true},
    {zt::RestObjectType, "Rest", false},
    {zt::OrnamentMarkObjectType, "Ornament", false},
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
    {0x10, 3},
    {0x20, 2},
    {0x40, 4},
    {0x100, 6},
    {0x200, 5},
    {0x400, 8},
    {0x800, 7},
}};

// The bits of all accidentals, and each accidental's bits: a song's notes are read and written
// by the ten thousand, and most have none.
constexpr std::uint16_t kAnySharpOrFlatBit = [] {
    std::uint16_t bits = 0;
    for (const auto& entry : kSharpOrFlatBits) bits |= entry.bit;
    return bits;
}();
constexpr std::size_t kSharpOrFlatKinds = 16;
constexpr auto kBitsOfSharpOrFlat = [] {
    std::array<std::uint16_t, kSharpOrFlatKinds> bits{};
    for (const auto& entry : kSharpOrFlatBits) {
        if (entry.sharpOrFlat < 0 || static_cast<std::size_t>(entry.sharpOrFlat) >= bits.size())
            throw "an accidental's kind outgrew the table";
        bits[static_cast<std::size_t>(entry.sharpOrFlat)] |= entry.bit;
    }
    return bits;
}();

constexpr std::uint16_t kHiddenBit = 0x1000;
constexpr std::uint16_t kSpareShowOffBit = 0x2000;

}  // namespace

ObjectType ObjectTypeFromFileCode(std::int16_t code) {
    // Whether each code is read, as the table's first row of the code tells: a load asks for
    // every one of a long song's records.
    static constexpr auto kReadByCode = [] {
        ObjectType largest = 0;
        for (const auto& info : kObjectTypes) largest = std::max(largest, info.code);
        std::array<std::int8_t, 128> read{};
        if (largest >= static_cast<ObjectType>(read.size())) throw "object type codes outgrew the table";
        for (const auto& info : kObjectTypes) {
            if (info.code < 0) continue;
            auto& entry = read[static_cast<std::size_t>(info.code)];
            if (entry == 0) entry = info.readFromFile ? 1 : -1;
        }
        return read;
    }();
    return code >= 0 && static_cast<std::size_t>(code) < kReadByCode.size() &&
                   kReadByCode[static_cast<std::size_t>(code)] == 1
               ? code
               : 0;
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
    if ((word & kAnySharpOrFlatBit) == 0) return flags;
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
    if (flags.m_sharpOrFlat >= 0 && static_cast<std::size_t>(flags.m_sharpOrFlat) < kSharpOrFlatKinds)
        word |= kBitsOfSharpOrFlat[static_cast<std::size_t>(flags.m_sharpOrFlat)];
    return word;
}

int NormaliseStoredKind(int kind) {
    return zt::ClefCode(zt::ClefTypeOf(kind));
}

void WriteIntWidth6(std::ostream& out, int value) {
    // Padded by hand so that the stream's base, fill and alignment cannot change it.
    std::string text = std::to_string(value);
    if (text.size() < 6) {
        text.insert(0, 6 - text.size(), ' ');
    }
    out << text;
}
