#pragma once
// What the support-file readers must hold to for any input, shared by the fuzz target and the
// table test of the inputs it found. The input's first byte picks the reader, the rest is the
// file: a name list always has 128 names, none empty or longer than a line may be; the record
// table maps every entry to a patch; symbol and guitar tab definitions pack to the form a song
// file stores and read back from it unchanged.

#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "core/icontext.h"
#include "io/supportfiles.h"
#include "io/tabfilereader.h"
#include "notation/guitartabdefinition.h"
#include "notation/symboldefinition.h"

namespace zt::fuzz {

enum class SupportFileKind : std::uint8_t { Patch, Drum, ControlChange, RecordPatch, Symbol, GuitarTab, Count };

// The byte that picks each reader, by the shipped file's name.
inline const std::pair<const char*, SupportFileKind> kSupportFileNames[] = {
    {"patch.lst", SupportFileKind::Patch},
    {"drum.lst", SupportFileKind::Drum},
    {"controls.lst", SupportFileKind::ControlChange},
    {"record.lst", SupportFileKind::RecordPatch},
    {"symbol.lst", SupportFileKind::Symbol},
    {"zt_tabs.lst", SupportFileKind::GuitarTab},
};

inline std::string CheckNames(const NameList& names) {
    if (names.size() != 128) return "a name list without 128 names";
    for (const auto& name : names)
        if (name.empty() || name.size() > 254) return "an empty or over-long name";
    return {};
}

inline std::string CheckSymbols(const SymbolDefinitionList& definitions) {
    for (const auto& definition : definitions) {
        if (!definition) return "an empty symbol definition";
        const auto packed = definition->ToBytes();
        const auto back = SymbolDefinition::FromBytes(packed);
        if (!back || back->ToBytes() != packed) return "a symbol definition does not read back from its packed form";
    }
    return {};
}

inline std::string CheckGuitarTabs(const GuitarTabDefinitions& definitions) {
    for (const auto& definition : definitions) {
        if (!definition) return "an empty guitar tab definition";
        if (definition->GetStringMarks().size() != 6 || definition->GetNutRow().size() != 6)
            return "string marks or nut row not six characters";
        const auto packed = definition->ToBytes();
        std::size_t used = 0;
        const auto back = GuitarTabDefinition::FromBytes(packed, &used);
        if (!back || used != packed.size() || back->ToBytes() != packed)
            return "a guitar tab definition does not read back from its packed form";
    }
    return {};
}

// Empty when the input passed, else what went wrong.
inline std::string CheckSupportFile(std::span<const std::uint8_t> input) {
    if (input.empty()) return {};
    const auto kind = static_cast<SupportFileKind>(input[0] % static_cast<std::uint8_t>(SupportFileKind::Count));
    std::istringstream in(std::string(input.begin() + 1, input.end()));
    const std::filesystem::path path("fuzz.lst");
    switch (kind) {
    case SupportFileKind::Patch:
        return CheckNames(ReadPatchList(in, path));
    case SupportFileKind::Drum:
        return CheckNames(ReadDrumList(in, path));
    case SupportFileKind::ControlChange:
        return CheckNames(ReadControlChangeList(in, path));
    case SupportFileKind::RecordPatch: {
        for (const auto patch : ReadRecordPatchList(in, NumberNames()))
            if (patch < 0 || patch > 128) return "a record patch entry outside the patches";
        return {};
    }
    case SupportFileKind::Symbol:
        return CheckSymbols(ReadSymbolDefinitions(in, path));
    case SupportFileKind::GuitarTab: {
        const io::TabFileReader reader(in, nullptr);
        return CheckGuitarTabs(BuildGuitarTabDefinitions(reader));
    }
    case SupportFileKind::Count:
        break;
    }
    return {};
}

}  // namespace zt::fuzz
