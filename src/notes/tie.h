#pragma once
// A tie: one sounding note written as two. Its curve runs from head to head.

#include <memory>

#include "core/modelservices.h"

#include "notes/tieimpl.h"

class Tie : public TieImpl {
public:
    static constexpr int Kind = 338;
    static constexpr int ObjectType = 7;

    using TieImpl::TieImpl;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Tie"; }
    // Clears the start note's right tie and the end note's left tie; keeps its own links.
    void DetachAttachments() override;
    // The flip, as its own undo operation "Flip Tie".
    void Activate(int x, int y, int partKind) override;
    // Opens the "Edit Tie" operation of a handle drag.
    void MoveTo(const owl::TPoint& point, int partKind) override;
    owl::TPoint GetStartPoint(bool allowDoubleDots) const override;
    owl::TPoint GetEndPoint(bool allowDoubleDots) const override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
};

// Made with object type 7, in no list and linked to by neither note.
std::shared_ptr<Tie> CreateTie(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                               const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                               const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                               int endExtension, int curvature);

// Where a curve meets a note at its head: half a line spacing above (flip 1) or below it,
// moved over to the other side of the stem for a flipped head.
owl::TPoint CurveEndAtHead(const zt::ITieable& note, int flip, int width, int horizontalScale);
