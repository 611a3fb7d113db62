#include "display/barnumberplace.h"

#include <algorithm>
#include <string>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/songlayoutsettings.h"
#include "display/barnumberlist.h"
#include "display/ruler.h"
#include "notation/verticalclearance.h"
#include "song/globallist.h"

std::vector<NumberedBar> NumberedBars(const zt::IContext& context, const ISong& song, const Ruler& line) {
    std::vector<NumberedBar> bars;
    const auto* globals = song.GetGlobalList();
    const auto* numbering = song.GetLayoutSettings();
    if (!globals || !numbering) return bars;
    const int crotchet = context.GetCrotchetDuration();
    const int start = line.GetStartTick();
    // A line that continues a bar too wide for the line before numbers the bars after it.
    const int first = globals->BarLineFrom(start, crotchet);
    int barIndex = globals->TimeToBar(first, crotchet);
    for (int tick = first; tick < line.GetEndTick(); ++barIndex) {
        if (IsBarNumbered(*numbering, barIndex + 1, barIndex, tick == start))
            bars.push_back({tick, numbering->startBarNumber + barIndex});
        const int length = globals->GetBarLengthAt(tick, crotchet);
        // A bar without length would never reach the next bar line.
        if (length <= 0) break;
        tick += length;
    }
    return bars;
}

int BarNumberBaseline(std::span<const notation::InkBox> ink, int barX, int number, int textHeight, int topLine,
                      int spacing, std::span<const notation::InkBox> signs) {
    const int lowest = topLine - 3 * spacing / 2;
    // Figures are about half as wide as the font is high; the guess errs wide, so that the
    // room over the stave, measured with the same guess, holds the number wherever it stands.
    const int digits = static_cast<int>(std::to_string(number).size());
    // A spacing of white either side too: a head or flag right beside the number crowds it as
    // much as one under it.
    const int half = digits * textHeight * 11 / 40 + spacing;
    // A note's ink is measured from its place, its head and flag: the dots of the last note
    // before the bar line reach a spacing further right, and the far head of a second in a
    // chord whose stem goes down stands a head's width further left, towards the bar line.
    const int dots = spacing;
    const int farHead = 4 * spacing / 3;
    const int left = barX - half - dots;
    const int right = barX + half + farHead;
    const auto top = notation::InkTopAcross(ink, left, right);
    int baseline = top ? std::min(lowest, *top - spacing / 2) : lowest;
    // The number as high as it is clipped, and a half spacing of white under it.
    const int height = std::min(textHeight, 4 * spacing);
    // Each rise may bring the number into a sign higher up: at most one rise a sign.
    for (std::size_t pass = 0; pass <= signs.size(); ++pass) {
        int highest = baseline;
        for (const auto& sign : signs) {
            if (sign.right < left || sign.left > right) continue;
            if (sign.bottom + spacing / 2 > baseline - height && sign.top < baseline + spacing / 2)
                highest = std::min(highest, sign.top - spacing / 2);
        }
        if (highest == baseline) break;
        baseline = highest;
    }
    return baseline;
}

int TitleCentreAbove(const ISong& song, const Ruler& line, const std::shared_ptr<Stave>& stave, int left, int right,
                     int centre, int textHeight, int spacing) {
    const int half = textHeight / 2;
    const notation::SignExtent title{left, right, textHeight, 0, centre + half};
    return notation::MarkBaseline(song, line, stave, title, false, spacing) - half;
}
