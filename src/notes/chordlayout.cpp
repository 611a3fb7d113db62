#include "notes/chordlayout.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <set>

#include "core/notelengths.h"
#include "core/tones.h"

namespace notes {

namespace {

// Indices of the values in order of y, top first.
std::vector<std::size_t> TopDown(const std::vector<int>& ys) {
    std::vector<std::size_t> order(ys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&ys](std::size_t a, std::size_t b) { return ys[a] < ys[b]; });
    return order;
}

}  // namespace

SignInk AccidentalInk(int kind, bool doubleSharpSign) {
    switch (kind) {
    case kFlatKind:
        return {26, 65, 186, 65};
    case kDoubleFlatKind:  // a second flat one spacing to the left
        return {126, 65, 186, 65};
    case kNaturalKind:
        return {8, 58, 153, 153};
    case kDoubleSharpKind:
        return doubleSharpSign ? SignInk{43, 65, 54, 54} : SignInk{145, 54, 150, 150};
    default:
        return {45, 54, 150, 150};
    }
}

namespace {

// Signs may touch at their tips: two sharps a seventh apart share a column.
constexpr int kSignTolerance = 20;
// The white between two columns.
constexpr int kColumnGap = 15;

bool SignsMeet(const AccidentalSign& a, const AccidentalSign& b, int space, bool doubleSharpSign) {
    const AccidentalSign& upper = a.y <= b.y ? a : b;
    const AccidentalSign& lower = a.y <= b.y ? b : a;
    const int upperFoot = upper.y + AccidentalInk(upper.kind, doubleSharpSign).below * space / 100;
    const int lowerTop = lower.y - AccidentalInk(lower.kind, doubleSharpSign).above * space / 100;
    return upperFoot - lowerTop > kSignTolerance * space / 100;
}

// Top, bottom, second from the top, second from the bottom, ...
std::vector<std::size_t> OutsideIn(const std::vector<std::size_t>& topDown) {
    std::vector<std::size_t> order;
    order.reserve(topDown.size());
    std::size_t first = 0;
    std::size_t last = topDown.size();
    while (first < last) {
        order.push_back(topDown[first++]);
        if (first < last) order.push_back(topDown[--last]);
    }
    return order;
}

}  // namespace

bool IsOnLine(int y, int top, int space) {
    if (space <= 0) return false;
    const int r = ((y - top) % space + space) % space;
    return r < space / 4 || r > space - space / 4;
}

int TailInkRight(int space) {
    // The tails of the 8th to the 64th: their ink reaches 0.84 of a spacing right of the stem.
    return 84 * space / 100;
}

int TailInkAbove(int value, int space) {
    // As the music font draws them, in hundredths of a spacing: the 8th's and the 16th's end
    // about half a spacing over their head, the 32nd's a quarter, the 64th's a quarter under it.
    switch (value) {
    case kQuaverValue:
    case kSemiQuaverValue:
        return 48 * space / 100;
    case kDemiSemiQuaverValue:
        return 23 * space / 100;
    default:
        return -27 * space / 100;
    }
}

int WholeHeadSpread(int value, int space) {
    if (value == kSemibreveValue) return space / 4;
    if (value == kBreveValue) return space / 2;
    return 0;
}

std::vector<bool> FarSideHeads(const std::vector<int>& ys, bool up, int space) {
    std::vector<bool> far(ys.size(), false);
    auto order = TopDown(ys);
    if (up) std::reverse(order.begin(), order.end());
    // A step is half a spacing; anything up to half a step more still counts as a second.
    const int secondReach = 3 * space / 4;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int apart = std::abs(ys[order[i]] - ys[order[i - 1]]);
        if (apart <= space / 4) {
            far[order[i]] = far[order[i - 1]];
        } else if (apart <= secondReach) {
            far[order[i]] = !far[order[i - 1]];
        }
    }
    return far;
}

std::vector<int> AccidentalShifts(const std::vector<AccidentalSign>& signs, int space, bool doubleSharpSign) {
    std::vector<int> ys;
    ys.reserve(signs.size());
    for (const auto& sign : signs) ys.push_back(sign.y);
    std::vector<int> column(signs.size(), 0);
    std::vector<std::vector<std::size_t>> columns;
    for (std::size_t i : OutsideIn(TopDown(ys))) {
        std::size_t c = 0;
        for (; c < columns.size(); ++c) {
            const bool meets = std::any_of(columns[c].begin(), columns[c].end(), [&](std::size_t j) {
                return SignsMeet(signs[i], signs[j], space, doubleSharpSign);
            });
            if (!meets) break;
        }
        if (c == columns.size()) columns.emplace_back();
        columns[c].push_back(i);
        column[i] = static_cast<int>(c);
    }
    // Each column stands clear of the widest ink of the one to its right.
    std::vector<int> columnX(columns.size(), 0);
    for (std::size_t c = 1; c < columns.size(); ++c) {
        int reachLeft = 0;
        for (std::size_t j : columns[c - 1]) reachLeft = std::max(reachLeft, AccidentalInk(signs[j].kind, doubleSharpSign).left);
        int reachRight = 0;
        for (std::size_t j : columns[c]) reachRight = std::max(reachRight, AccidentalInk(signs[j].kind, doubleSharpSign).right);
        columnX[c] = columnX[c - 1] - (reachLeft + reachRight + kColumnGap) * space / 100;
    }
    std::vector<int> shifts(signs.size(), 0);
    for (std::size_t i = 0; i < signs.size(); ++i) shifts[i] = columnX[static_cast<std::size_t>(column[i])];
    return shifts;
}

std::vector<int> DotHeights(const std::vector<int>& ys, int top, int space) {
    std::vector<int> dots(ys);
    std::set<int> taken;
    for (int y : ys) {
        if (!IsOnLine(y, top, space)) taken.insert(y);
    }
    for (std::size_t i : TopDown(ys)) {
        const int y = ys[i];
        if (!IsOnLine(y, top, space)) continue;
        const int above = y - space / 2;
        const int below = y + space / 2;
        dots[i] = taken.count(above) && !taken.count(below) ? below : above;
        taken.insert(dots[i]);
    }
    return dots;
}

}  // namespace notes
