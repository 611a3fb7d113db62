#pragma once
// The names of the note articulations as the note dialogs list them. Names compare exactly,
// case included.

#include <string>
#include <vector>

namespace zt {

// "None", "Staccato", "Staccatissimo", "Martelato", "Marcato", "Tenuto" for 1..6; "Invalid"
// for any other value.
[[nodiscard]] std::string ArticulationName(int articulation);
// 0 for a name not in the list.
[[nodiscard]] int ArticulationFromName(const std::string& name);
[[nodiscard]] std::vector<int> ListArticulations();
// The value after the given one, wrapping to the first; the first for an unknown value.
[[nodiscard]] int NextArticulation(int articulation);

}  // namespace zt
