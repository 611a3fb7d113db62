#include "notes/slur.h"

#include "core/resourceids.h"
#include "core/resourcestrings.h"

namespace {

owl::TPoint SlurEnd(const zt::ITieable& note, int flip, int width, int horizontalScale, bool allowDoubleDots) {
    int x = note.GetX();
    if (note.IsHeadFlipped()) x += note.HasTail() ? horizontalScale : -horizontalScale;
    const int y = IsOnStemSide(note, flip) ? note.GetStemEndY(allowDoubleDots) : note.GetY();
    return {x, flip == 1 ? y - width / 2 : y + width / 2};
}

}  // namespace

bool IsOnStemSide(const zt::ITieable& note, int flip) {
    const bool stemUp = note.HasTail();
    return (flip == 1 && stemUp) || (flip == 0 && !stemUp);
}

void Slur::DetachAttachments() {
    if (auto from = GetFromNote()) from->SetSlurRight(nullptr);
    if (auto to = GetToNote()) to->SetSlurLeft(nullptr);
}

void Slur::Activate(int, int, int) { FlipAsOperation("Flip Slur", "slur", 107); }

void Slur::MoveTo(const owl::TPoint&, int) { StartOperation(LoadResString(zt::ids::kEditSlurString)); }

owl::TPoint Slur::GetStartPoint(bool allowDoubleDots) const {
    const auto note = GetFromNote();
    return note ? SlurEnd(*note, m_flip, Width(), HorizontalScale(), allowDoubleDots) : owl::TPoint{};
}

owl::TPoint Slur::GetEndPoint(bool allowDoubleDots) const {
    const auto note = GetToNote();
    return note ? SlurEnd(*note, m_flip, Width(), HorizontalScale(), allowDoubleDots) : owl::TPoint{};
}

std::shared_ptr<zt::IUndoable> Slur::CreateUndoCopy() const { return std::make_shared<Slur>(*this); }

std::shared_ptr<Slur> CreateSlur(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                 int endExtension, int curvature) {
    return std::make_shared<Slur>(services, track, stave, fromNote, toNote, flip, startExtension, endExtension,
                                  curvature, Slur::ObjectType);
}
