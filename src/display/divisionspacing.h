#pragma once
// Where the divisions of the beat fall on a line: the division length that suits a bar and
// the tick of the next division, after the context's crotchet, triplet and factor settings.

namespace zt {
class IContext;
}

class DivisionSpacing {
public:
    explicit DivisionSpacing(const zt::IContext& context);
    DivisionSpacing(int crotchetTicks, bool useTriplets, double divisionFactor)
        : m_crotchetTicks(crotchetTicks), m_useTriplets(useTriplets), m_divisionFactor(divisionFactor) {}

    // The ticks per division when they divide the bar, else the standard note length nearest
    // to them (a crotchet for 0).
    [[nodiscard]] int DivisionLength(int barTicks, int ticksPerDivision) const;
    [[nodiscard]] int NextDivisionTick(int tick, int barTicks, int divisionLength) const;

private:
    int m_crotchetTicks;
    bool m_useTriplets;
    double m_divisionFactor;
};
