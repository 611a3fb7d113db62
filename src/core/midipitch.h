#pragma once
// The MIDI note numbers: what a note can sound.

namespace zt {

inline constexpr int kLowestPitch = 0;
inline constexpr int kHighestPitch = 127;

[[nodiscard]] constexpr bool IsMidiPitch(int pitch) {
    return pitch >= kLowestPitch && pitch <= kHighestPitch;
}

}  // namespace zt
