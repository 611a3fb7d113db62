#include "notes/tie.h"

#include "core/resourceids.h"
#include "core/resourcestrings.h"

owl::TPoint CurveEndAtHead(const zt::ITieable& note, int flip, int width, int horizontalScale) {
    int x = note.GetX();
    if (note.IsHeadFlipped()) x += note.HasTail() ? horizontalScale : -horizontalScale;
    const int y = note.GetY();
    return {x, flip == 1 ? y - width / 2 : y + width / 2};
}

void Tie::DetachAttachments() {
    if (auto from = GetFromNote()) from->SetTieRight(nullptr);
    if (auto to = GetToNote()) to->SetTieLeft(nullptr);
}

void Tie::Activate(int, int, int) { FlipAsOperation(LoadResString(zt::ids::kFlipTieString), "tie", 103); }

void Tie::MoveTo(const owl::TPoint&, int) { StartOperation(LoadResString(zt::ids::kEditTieString)); }

owl::TPoint Tie::GetStartPoint(bool) const {
    const auto note = GetFromNote();
    return note ? CurveEndAtHead(*note, m_flip, Width(), HorizontalScale()) : owl::TPoint{};
}

owl::TPoint Tie::GetEndPoint(bool) const {
    const auto note = GetToNote();
    return note ? CurveEndAtHead(*note, m_flip, Width(), HorizontalScale()) : owl::TPoint{};
}

std::shared_ptr<zt::IUndoable> Tie::CreateUndoCopy() const { return std::make_shared<Tie>(*this); }

std::shared_ptr<Tie> CreateTie(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                               const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                               const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                               int endExtension, int curvature) {
    return std::make_shared<Tie>(services, track, stave, fromNote, toNote, flip, startExtension, endExtension,
                                 curvature, Tie::ObjectType);
}
