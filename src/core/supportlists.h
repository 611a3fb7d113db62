#pragma once
// The lists the support files give the program: patch, drum and controller names, the record
// patch table, and the symbol and guitar tab definitions. The context holds one; the
// support-file reader fills it at start-up and the song file reader adds guitar tabs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SymbolDefinition;

namespace zt {

class GuitarTabDefinition;

// Patch numbers for recording, one per incoming patch 0..128.
using RecordPatchTable = std::array<std::int32_t, 129>;
using SymbolDefinitionList = std::vector<std::shared_ptr<SymbolDefinition>>;
using GuitarTabDefinitionList = std::vector<std::shared_ptr<GuitarTabDefinition>>;
using NameList = std::vector<std::string>;

struct SupportLists {
    NameList drumNames;
    NameList patchNames;
    RecordPatchTable recordPatchTable{};
    SymbolDefinitionList symbolDefinitions;
    GuitarTabDefinitionList guitarTabDefinitions;
    NameList controlChangeNames;
};

}  // namespace zt
