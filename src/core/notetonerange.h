#pragma once
// The stave steps a note may have. The song loaders read it from the settings and their note
// builders refuse notes outside it; the context keeps the one the last load allowed.

namespace zt {

struct NoteToneRange {
    int lowest = 10;
    int highest = 180;
    [[nodiscard]] constexpr bool Holds(int tone) const { return tone >= lowest && tone <= highest; }
};

// The tone of MIDI events placed before any song load has set the lowest pitch (the context's
// CurrentLowestPitch), and of those made without a context.
inline constexpr int kLowestPitchBeforeLoad = 1;

}  // namespace zt
