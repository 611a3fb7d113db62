/*
 * Answers three placement questions by comparing stave flags, stave numbers and line extents,
 * keeping no state between calls.
 */
#include "notes/pageplacement.h"

#include "core/icontext.h"
#include "core/ipageview.h"
#include "song/stave.h"

namespace {}  // namespace

bool zt::IsStaveShownOnTarget(const IContext& context, const Stave& stave, bool otherTargetsShow) {
    const int target = context.GetDrawTarget();
    if (target == zt::kScreenTarget || target == zt::kMetafileTarget) return stave.IsVisible();
    if (target == zt::kPrinterTarget) return stave.IsPrintable();
    return otherTargetsShow;
}

// Both ends count: a line from stave 2 to stave 4 holds 3 and 4 but not 5. A line lacking either
// end stave holds none.
bool zt::LineHoldsStave(const IPageLine& line, const Stave& stave) {
    const auto first = line.GetFirstStave();
    const auto last = line.GetLastStave();
    if (!first || !last) return false;
    return first->GetNumber() <= stave.GetNumber() && stave.GetNumber() <= last->GetNumber();
}

// The pointer test comes first so that two empty pointers match; the getters below need both set.
bool zt::IsSamePageLine(const std::shared_ptr<IPageLine>& a, const std::shared_ptr<IPageLine>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    // A page may hand out a fresh object for the same line each time it is asked.
    return a->GetTop() == b->GetTop() && a->GetStartTick() == b->GetStartTick() && a->GetEndTick() == b->GetEndTick();
}
