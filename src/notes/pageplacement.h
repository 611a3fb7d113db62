#pragma once
// What ties, slurs, tuplets and beams ask of the page before they make display objects:
// whether a stave is shown on the output being drawn, whether a page line holds a stave, and
// whether two page lines are the same line.

#include <memory>

class Stave;

namespace zt {

class IContext;
class IPageLine;

// The output being drawn shows the stave: the visible flag on the screen and in metafiles,
// the printable flag on the printer. Any other output shows it when otherTargetsShow is set.
bool IsStaveShownOnTarget(const IContext& context, const Stave& stave, bool otherTargetsShow);
// The stave's number lies between those of the line's first and last stave.
bool LineHoldsStave(const IPageLine& line, const Stave& stave);
// Both empty, the same line, or lines with the same top and tick range.
bool IsSamePageLine(const std::shared_ptr<IPageLine>& a, const std::shared_ptr<IPageLine>& b);

}  // namespace zt
