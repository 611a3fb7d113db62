/*
 * Converts between articulation numbers and names through one table, in which a name's index plus
 * one is its number. That leaves 0 free to mean an unknown name.
 */
#include "core/articulationnames.h"

#include <array>

namespace zt {

namespace {

constexpr std::array<const char*, 6> kArticulationNames = {"None",      "Staccato", "Staccatissimo",
                                                           "Martelato", "Marcato",  "Tenuto"};

}  // namespace

std::string ArticulationName(int articulation) {
    if (articulation < 1 || articulation > static_cast<int>(kArticulationNames.size())) return "Invalid";
    return kArticulationNames[static_cast<std::size_t>(articulation - 1)];
}

int ArticulationFromName(const std::string& name) {
    for (std::size_t i = 0; i < kArticulationNames.size(); ++i) {
        if (name == kArticulationNames[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<int> ListArticulations() {
    std::vector<int> values;
    for (std::size_t i = 0; i < kArticulationNames.size(); ++i) values.push_back(static_cast<int>(i) + 1);
    return values;
}

int NextArticulation(int articulation) {
    // The last value, 6, takes this branch together with 0, negatives and larger numbers, so 5
    // gives 6 and 6 gives 1.
    if (articulation < 1 || articulation >= static_cast<int>(kArticulationNames.size())) return 1;
    return articulation + 1;
}

}  // namespace zt
