#include "notes/tie.h"

#include <algorithm>

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "notes/note.h"

owl::TPoint CurveEndAtHead(const zt::ITieable& note, int flip, int width, int horizontalScale) {
    int x = note.GetX();
    // A voice set aside from another one's head takes its curves along.
    if (const auto* shifted = dynamic_cast<const Note*>(&note)) x += shifted->GetVoiceShift();
    if (note.IsHeadFlipped()) x += note.HasTail() ? horizontalScale : -horizontalScale;
    const int y = note.GetY();
    return {x, flip == 1 ? y - width / 2 : y + width / 2};
}

std::pair<owl::TPoint, owl::TPoint> CurveEndsClearOfInk(owl::TPoint start, const zt::ITieable& from, owl::TPoint end,
                                                        const zt::ITieable& to, int spacing) {
    const auto* first = dynamic_cast<const Note*>(&from);
    const auto* last = dynamic_cast<const Note*>(&to);
    if (!first || !last) return {start, end};
    owl::TPoint clearStart = start;
    owl::TPoint clearEnd = end;
    const int gap = spacing / 4;
    if (const auto dots = first->GetSideInk().dotsRight; dots && end.x > start.x) clearStart.x = std::max(start.x, *dots + gap);
    if (const auto sign = last->GetSideInk().signLeft; sign && end.x > start.x) clearEnd.x = std::min(end.x, *sign - gap);
    if (clearEnd.x - clearStart.x < spacing) return {start, end};
    return {clearStart, clearEnd};
}

std::string Tie::FlipName() {
    return LoadResString(zt::ids::kFlipTieString);
}

std::string Tie::EditName() {
    return LoadResString(zt::ids::kEditTieString);
}

owl::TPoint Tie::CurveEnd(const zt::ITieable& note, int flip, int width, int horizontalScale, bool) {
    return CurveEndAtHead(note, flip, width, horizontalScale);
}

std::shared_ptr<Tie> CreateTie(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                               const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                               const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                               int endExtension, int curvature) {
    return Tie::Create(services, track, stave, fromNote, toNote, flip, startExtension, endExtension, curvature);
}
