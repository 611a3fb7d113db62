#include "core/ledgerlines.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/tones.h"

namespace zt {

namespace {

// Sweeps take at least this many onsets: three notes are a figure, not a run to read at a glance.
constexpr std::size_t kOnsetsOfASweep = 4;

// +1 where the later onset stands wholly higher, -1 wholly lower, 0 otherwise.
int Direction(const FarOnset& earlier, const FarOnset& later) {
    if (later.highest > earlier.highest && later.lowest > earlier.lowest) return 1;
    if (later.highest < earlier.highest && later.lowest < earlier.lowest) return -1;
    return 0;
}

}  // namespace

int FarChordWeight(std::span<const int> stepsFromMiddle) {
    int weight = 0;
    for (const int steps : stepsFromMiddle) {
        const int nearer = steps > 0 ? steps - kStepsPerOctave : steps + kStepsPerOctave;
        if (std::ranges::find(stepsFromMiddle, nearer) == stepsFromMiddle.end()) weight += FarHeadWeight(steps);
    }
    return weight;
}

void WeighSweeps(std::span<FarOnset> onsets, int crotchet) {
    if (crotchet <= 0 || onsets.size() < kOnsetsOfASweep) return;
    const int quaver = crotchet / 2;
    // Each onset's raised weight, so that an onset where one sweep turns into the next takes the
    // larger of the two and the weighing reads only the weights it was given.
    std::vector<int> raised(onsets.size());
    for (std::size_t i = 0; i < onsets.size(); ++i) raised[i] = onsets[i].weight;
    std::size_t first = 0;
    while (first + 1 < onsets.size()) {
        const int direction = Direction(onsets[first], onsets[first + 1]);
        const auto quick = [&](std::size_t i) { return onsets[i + 1].tick - onsets[i].tick <= quaver; };
        if (direction == 0 || !quick(first)) {
            ++first;
            continue;
        }
        std::size_t last = first + 1;
        int slowest = onsets[last].tick - onsets[first].tick;
        while (last + 1 < onsets.size() && Direction(onsets[last], onsets[last + 1]) == direction && quick(last)) {
            slowest = std::max(slowest, onsets[last + 1].tick - onsets[last].tick);
            ++last;
        }
        int top = onsets[first].highest;
        int foot = onsets[first].lowest;
        for (std::size_t i = first; i <= last; ++i) {
            top = std::max(top, onsets[i].highest);
            foot = std::min(foot, onsets[i].lowest);
        }
        if (last - first + 1 >= kOnsetsOfASweep && top - foot >= kStepsPerOctave && slowest > 0) {
            const int factor = std::clamp(crotchet / slowest, 1, kFarWeightOfAPassage);
            for (std::size_t i = first; i <= last; ++i)
                raised[i] = std::max(raised[i], onsets[i].weight * factor);
        }
        // The last onset may start the next sweep, the other way.
        first = last;
    }
    for (std::size_t i = 0; i < onsets.size(); ++i) onsets[i].weight = raised[i];
}

}  // namespace zt
