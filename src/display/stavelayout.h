#pragma once
// The stave furniture of the page's lines: where each shown stave of a line stands, and the
// display objects of its five lines, brace, clef, carried-over key signature, title, bar lines
// and bar numbers. Also gathers everything else the page shows.

#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "song/displayobject.h"

class Ruler;

namespace zt {
class IContext;

namespace geom {
// A width and a height of whole units.
using Size = owl::TSize;
}  // namespace geom
}  // namespace zt

// The extent of a stave title in page units, as the page's device context measures it.
using TextMeasurer = std::function<zt::geom::Size(const std::string&)>;

// Lays the shown staves of the line out one below the other (their screen offsets) and makes
// their display objects, in drawing order.
[[nodiscard]] zt::DisplayObjectList ComputeStavesInRuler(zt::IContext& context, const std::shared_ptr<Ruler>& line,
                                                         const TextMeasurer& measurer);
// Every line of the page; after the first line, the key signatures and clefs of its staves.
[[nodiscard]] zt::DisplayObjectList ComputeStaves(zt::IContext& context, const TextMeasurer& measurer);
// The display objects of the clefs and key signatures on the line's shown staves whose tick
// lies in the line, for a line laid out again on its own.
[[nodiscard]] zt::DisplayObjectList GetKeySigObjectsOfLine(zt::IContext& context, const Ruler& line);
// The display objects of the global list's objects, of the notes on the shown staves of the
// current line and of the set play-range markers whose tick lies in first..last.
[[nodiscard]] zt::DisplayObjectList GetDisplayObjectsInRange(zt::IContext& context, int first, int last);
// The parts that notes held into the line from before the tick draw on it and the lines after
// it: a line that goes on inside its bar shows the notes held across its start as parts of
// their own. Those of notes struck in the bar before the tick, on its shown staves.
[[nodiscard]] zt::DisplayObjectList GetHeldPartsFromBefore(zt::IContext& context, const zt::IPageLine& line,
                                                           int before);
// The page in view: its stave furniture, then its objects.
[[nodiscard]] zt::DisplayObjectList GetPageDisplayObjects(zt::IContext& context, const TextMeasurer& measurer);

// The song's beams, ties, slurs and tuplets are found by the ticks of their notes, gathered
// once, instead of each page asking every one of them: for the screen until the song
// announces a change, and while one of these stands, for a print job, in which the song does
// not change (nor does it announce its changes everywhere).
class ConnectorIndexScope {
public:
    ConnectorIndexScope();
    ~ConnectorIndexScope();
    ConnectorIndexScope(const ConnectorIndexScope&) = delete;
    ConnectorIndexScope& operator=(const ConnectorIndexScope&) = delete;
};
