#pragma once
// How wide the stretches of a bar are drawn, from what the bar holds on the shown staves: each
// stretch between two note or rest starts gets room after its length against the bar's
// shortest, a demisemiquaver at the least (the shortest half a beat's width, each doubling of
// length 60% of that more, as engravers space), never less than a head and a gap, with room
// added for the accidentals before a head and for the second head of a chord with a second. A
// bar that holds nothing keeps the even division spacing the line gives it.

#include <vector>

class ISong;

namespace zt {
class IContext;
}

class ContentSpacing {
public:
    struct Metrics {
        int crotchetTicks = 240;
        int staveSpacing = 100;  // s, page units
        int headWidth = 130;     // w, page units
    };

    ContentSpacing(const zt::IContext& context, const ISong& song);
    // Without a song: the starts are given by AddStart, for the layout's own checks.
    explicit ContentSpacing(const Metrics& metrics) : m_metrics(metrics) {}

    // Gathers what the bar from start to end holds and spaces it with the beat width (page
    // units per crotchet).
    void StartBar(int start, int end, double beatWidth);
    // Without a song, the bar is filled by hand: a note or rest start at the tick with the
    // accidental columns it needs before its heads and whether its chord holds a second.
    void BeginBar(int start, int end);
    void AddStart(int tick, int accidentalColumns, bool second);
    void FinishBar(double beatWidth);

    [[nodiscard]] bool HasContent() const { return !m_points.empty(); }
    // The room before the bar's first division for the accidentals of a note at its start.
    [[nodiscard]] int Lead() const { return m_lead; }
    // The distance of the tick from the bar's start, after the lead (0 at the start, the
    // bar's whole width at its end); ticks between two starts share their stretch evenly.
    [[nodiscard]] double OffsetOf(int tick) const;
    // The bar's whole width after the lead.
    [[nodiscard]] double Width() const { return m_points.empty() ? 0 : m_points.back().x; }

private:
    struct Start {
        int tick = 0;
        int accidentalColumns = 0;
        bool second = false;
    };
    struct Point {
        int tick = 0;
        double x = 0;
    };
    void Gather(int start, int end);
    [[nodiscard]] double StretchWidth(int ticks, int shortest, double beatWidth) const;

    const zt::IContext* m_context = nullptr;
    const ISong* m_song = nullptr;
    Metrics m_metrics;
    int m_start = 0;
    int m_end = 0;
    int m_lead = 0;
    std::vector<Start> m_starts;
    std::vector<Point> m_points;
};
