#include "core/tupletgrid.h"

#include <algorithm>
#include <cmath>

namespace zt {

namespace {

// Grid ticks are whole ticks, so a step of 34.29 ticks (seven in the time of four
// semiquavers) lands up to half a tick off its exact place.
constexpr double kGridTolerance = 1.0;

bool OnSteps(std::span<const int> distances, double step) {
    return std::all_of(distances.begin(), distances.end(), [step](int distance) {
        return std::abs(distance - std::round(distance / step) * step) <= kGridTolerance;
    });
}

// The tuplets a musician writes, each in the time of the next lower power of two; six in
// the time of four and other multiples are found as runs of these.
constexpr TupletRatio kCommonTuplets[] = {{3, 2}, {5, 4}, {7, 4}, {9, 8}};

}  // namespace

bool StandsOnTupletGrid(std::span<const int> distances, int written, TupletRatio ratio) {
    if (written <= 0 || ratio.count <= 0 || ratio.span <= 0 || ratio.count == ratio.span) return false;
    const bool straight =
        std::all_of(distances.begin(), distances.end(), [written](int distance) { return distance % written == 0; });
    if (straight) return false;
    return OnSteps(distances, static_cast<double>(written) * ratio.span / ratio.count);
}

std::optional<TupletRatio> FindTupletGrid(std::span<const int> distances, int written) {
    if (written <= 0 || distances.empty()) return std::nullopt;
    const int widest = *std::max_element(distances.begin(), distances.end());
    for (const auto ratio : kCommonTuplets) {
        if (!StandsOnTupletGrid(distances, written, ratio)) continue;
        const double step = static_cast<double>(written) * ratio.span / ratio.count;
        const int notes = static_cast<int>(std::lround(widest / step)) + 1;
        if (notes > ratio.count && notes % ratio.count == 0) {
            return TupletRatio{notes, notes / ratio.count * ratio.span};
        }
        return ratio;
    }
    return std::nullopt;
}

}  // namespace zt
