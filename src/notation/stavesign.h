#pragma once
// The base of the signs placed on one stave at a tick and a display pitch: ornaments and
// symbols. It holds their place, moves them between tracks on undo, finds their x on the
// page, places them through the class's Placements(), and lets a tool carry them drawn as
// they are.

#include <memory>

#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/listtype.h"

template <typename Derived>
class StaveSign : public NotationObject<Derived, zt::kNoteListType> {
    using Base = NotationObject<Derived, zt::kNoteListType>;

public:
    StaveSign(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
              int tick, int tone, int objectType, int horizontalOffset, const MusicObjectImpl::Links& links = {})
        : Base(services, track, stave, tick, tone, objectType, NoteFlags{}, false, 0, 0, 0, 0, horizontalOffset, links,
               false) {}

    int GetKind() const override { return Derived::kKind; }
    void RestoreUndoData(const zt::IUndoable& snapshot) override { this->RestoreUndoDataAcrossTracks(snapshot); }
    // The x of the tick on the sign's stave; -1 off the page.
    int GetX() const override { return this->TickXOnStave(); }
    zt::DisplayObjectList CreateDisplayObjects() override {
        return this->Place(static_cast<const Derived&>(*this).Placements());
    }
    bool HasOpaqueCursor() const override { return true; }
};
