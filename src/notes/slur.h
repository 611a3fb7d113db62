#pragma once
// A slur: a phrase of notes. Its curve starts at the head, or at the stem end when it lies
// on the stem side of the note.

#include <memory>

#include "core/modelservices.h"

#include "notes/tieimpl.h"

class Slur : public TieImpl {
public:
    static constexpr int Kind = 325;
    static constexpr int ObjectType = 8;

    using TieImpl::TieImpl;

    int GetKind() const override { return Kind; }
    std::string GetClassName() const override { return "Slur"; }
    // Clears the start note's right slur and the end note's left slur; keeps its own links.
    void DetachAttachments() override;
    // The flip, as its own undo operation "Flip Slur".
    void Activate(int x, int y, int partKind) override;
    // Opens the "Edit Slur" operation of a handle drag.
    void MoveTo(const owl::TPoint& point, int partKind) override;
    owl::TPoint GetStartPoint(bool allowDoubleDots) const override;
    owl::TPoint GetEndPoint(bool allowDoubleDots) const override;
    std::shared_ptr<zt::IUndoable> CreateUndoCopy() const override;
};

// Made with object type 8, in no list and linked to by neither note.
std::shared_ptr<Slur> CreateSlur(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension,
                                 int endExtension, int curvature);

// Whether a curve bent that way lies on the note's stem side: above a stem that goes up,
// below one that goes down.
bool IsOnStemSide(const zt::ITieable& note, int flip);
