#pragma once
// Builds the lines of a page from the song: what goes on a line (bars, divisions, clefs, key
// and time signatures, pads and custom space), where each mark stands, where the line breaks,
// and the justification to the stave end. The page window lays its pages out through it.

#include <functional>
#include <memory>
#include <vector>

#include "display/ipagebuilder.h"

class Ruler;

namespace zt {
class IContext;
}

class RulerBuilder : public IPageBuilder {
public:
    // The width of the widest stave title, one stave spacing included, as the page's
    // device context measures it in the stave-title font.
    using TitleWidth = std::function<int()>;
    // The height of a line of text in the stave-title font, in which titles and bar numbers
    // are written.
    using TitleHeight = std::function<int()>;

    RulerBuilder(zt::IContext* context, TitleWidth titleWidth, TitleHeight titleHeight = {});

    // Fills the line with the song from the start tick between the stave start and end x;
    // answers the line's end tick, or -1 when the start lies beyond the end of the song.
    int ConstructRuler(const std::shared_ptr<Ruler>& line, int startTick, int staveStart, int staveEnd) const;
    // Fills the line from the start tick between the stave start and end that the page's own
    // layout gives a line starting there, so that a line laid out again after an edit looks as
    // the next full layout draws it; answers as ConstructRuler.
    int ReconstructRuler(const std::shared_ptr<Ruler>& line, int startTick) const;
    // Adds as many lines as fit the page to the page's line list and stores the page's range.
    void ConstructRulers(int page, int startTick) override;
    // The page whose lines were built last (0 before any), the output they were built for,
    // whose staves they show, and the lines, top to bottom.
    struct Built {
        int page = 0;
        int target = 0;
        std::vector<std::shared_ptr<Ruler>> lines;
    };
    [[nodiscard]] const Built& LastBuilt() const { return m_lastBuilt; }

private:
    struct StaveSpan {
        int start = 0;
        int end = 0;
    };
    // Where the staves of a line starting at the tick begin and end on the paper.
    StaveSpan SpanOfLineAt(int startTick) const;
    // The least x of the bar line closing the first bar of a line starting at the tick, so
    // that stave titles over or under the staves keep clear of it (0: no such need).
    int LeastFirstBarEnd(int startTick, int staveStart) const;
    // Walks the line again, its bars squeezed, to the song's end when one bar is all that
    // remains of the song after it; false, and the line as it was, when that bar does not fit.
    bool TakeLastBar(const std::shared_ptr<Ruler>& line, int songEnd) const;
    // ConstructRuler with the song's end given.
    int FillRuler(const std::shared_ptr<Ruler>& line, int startTick, int staveStart, int staveEnd, int songEnd) const;

    zt::IContext* m_context;
    TitleWidth m_titleWidth;
    TitleHeight m_titleHeight;
    Built m_lastBuilt;
};
