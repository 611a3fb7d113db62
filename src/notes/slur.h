#pragma once
// A slur: a phrase of notes. Its curve starts at the head, or at the stem end when it lies
// on the stem side of the note.

#include <memory>
#include <string>

#include "core/modelservices.h"

#include "notes/tieimpl.h"
#include "song/itieable.h"

class Slur : public NoteCurve<Slur> {
public:
    static constexpr int kKind = zt::kSlurKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kSlurKind);
    static constexpr auto kStartNoteLink = &zt::ITieable::SetSlurRight;
    static constexpr auto kEndNoteLink = &zt::ITieable::SetSlurLeft;
    static constexpr const char* kSourceName = "slur";
    static constexpr int kFlipLockLine = 107;
    // It may start at a stem's tip.
    static constexpr bool kClearsStems = false;

    using NoteCurve::NoteCurve;

    static std::string FlipName() { return "Flip Slur"; }
    // "Edit Slur", from the string table.
    static std::string EditName();
    // At the head, or at the stem end when the curve lies on the stem side.
    static owl::TPoint CurveEnd(const zt::ITieable& note, int flip, int width, int horizontalScale,
                                bool allowDoubleDots);
};

// Made with object type 8, in no list and linked to by neither note.
std::shared_ptr<Slur> CreateSlur(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                 int endExtension, int curvature);

// Whether a curve bent that way lies on the note's stem side: above a stem that goes up,
// below one that goes down.
bool IsOnStemSide(const zt::ITieable& note, int flip);
