#pragma once
// The division factors the note grid can take: the double and halve commands stay within
// them and the Layout dialog offers and accepts no other.

namespace zt {

inline constexpr double kSmallestDivisionFactor = 0.25;
inline constexpr double kLargestDivisionFactor = 4.0;

}  // namespace zt
