#include "display/divisionspacing.h"

#include <algorithm>
#include <cmath>

#include "core/icontext.h"
#include "core/notelengths.h"

DivisionSpacing::DivisionSpacing(const zt::IContext& context)
    : DivisionSpacing(context.GetCrotchetDuration(), context.GetUseTriplets(), context.GetDivisionFactor()) {}

int DivisionSpacing::DivisionLength(int barTicks, int ticksPerDivision) const {
    if (ticksPerDivision != 0 && barTicks % ticksPerDivision == 0) return ticksPerDivision;
    NoteValue value = kCrotchetValue;
    if (ticksPerDivision != 0 && m_crotchetTicks > 0) {
        value = GetNoteLengthEntry(NoteDurationTable::GetLong(), m_crotchetTicks, ticksPerDivision).value;
    }
    return m_crotchetTicks * GetNoteTypeLength(value) / GetNoteTypeLength(kCrotchetValue);
}

int DivisionSpacing::NextDivisionTick(int tick, int barTicks, int divisionLength) const {
    int step = divisionLength == 0 ? barTicks : barTicks % divisionLength;
    if (step == 0) step = std::min(barTicks, divisionLength);
    int width = static_cast<int>(std::round(step * m_divisionFactor));
    width = std::max(width, m_crotchetTicks / 8);
    const int next = m_useTriplets ? tick + (2 * width) / 3 : tick + width;
    // A zero step would stall the line's walk through the song.
    return std::max(next, tick + 1);
}
