#pragma once
// A tie: one sounding note written as two. Its curve runs from head to head.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notes/tieimpl.h"
#include "song/itieable.h"

class Tie : public NoteCurve<Tie> {
public:
    static constexpr int kKind = zt::kTieKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kTieKind);
    static constexpr auto kStartNoteLink = &zt::ITieable::SetTieRight;
    static constexpr auto kEndNoteLink = &zt::ITieable::SetTieLeft;
    static constexpr const char* kSourceName = "tie";
    static constexpr int kFlipLockLine = 103;
    // Its ends keep clear of its chords' stems; a slur may start at a stem's tip.
    static constexpr bool kClearsStems = true;

    using NoteCurve::NoteCurve;

    // "Flip Tie" and "Edit Tie", from the string table.
    static std::string FlipName();
    static std::string EditName();
    // At the head, whichever side the curve bends to.
    static owl::TPoint CurveEnd(const zt::ITieable& note, int flip, int width, int horizontalScale,
                                bool allowDoubleDots);
};

// Made with object type 7, in no list and linked to by neither note.
std::shared_ptr<Tie> CreateTie(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                               const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                               const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                               int endExtension, int curvature);

// Where a curve meets a note at its head: half a line spacing above (flip 1) or below it,
// moved over to the other side of the stem for a flipped head.
owl::TPoint CurveEndAtHead(const zt::ITieable& note, int flip, int width, int horizontalScale);
