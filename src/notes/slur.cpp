/*
 * Places a slur's ends by starting from the point a tie would use at the head and moving it to the
 * stem end when the curve lies on that side.
 */
#include "notes/slur.h"

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "notes/tie.h"

bool IsOnStemSide(const zt::ITieable& note, int flip) {
    const bool stemUp = note.HasTail();
    return (flip == 1 && stemUp) || (flip == 0 && !stemUp);
}

std::string Slur::EditName() {
    return LoadResString(zt::ids::kEditSlurString);
}

// Only y moves, by the distance from head to stem end, so the half-width offset stays. With flip
// 1, width 4, head at 100 and stem end at 65, y goes from 98 to 63.
owl::TPoint Slur::CurveEnd(const zt::ITieable& note, int flip, int width, int horizontalScale, bool allowDoubleDots) {
    owl::TPoint at = CurveEndAtHead(note, flip, width, horizontalScale);
    if (IsOnStemSide(note, flip)) at.y += note.GetStemEndY(allowDoubleDots) - note.GetY();
    return at;
}

std::shared_ptr<Slur> CreateSlur(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                 int endExtension, int curvature) {
    return Slur::Create(services, track, stave, fromNote, toNote, flip, startExtension, endExtension, curvature);
}
