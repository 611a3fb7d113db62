#pragma once
// The selection proper: joining marks an object selected, leaving marks it deselected, and
// adding an object that is already selected takes it out again unless asked to keep it.

#include "song/selectlistbase.h"

class SelectList : public zt::SelectListBase {
public:
    SelectList(zt::IContext* context, zt::IUndoManager* undoManager);

    std::unique_ptr<zt::ISelectList> Clone() const override;
    void Add(const Entry& entry, bool keep) override;
    void AddAll(std::vector<Entry> entries) override;
    void Remove(zt::ISelectable& object) override;
    void Remove(const Entry& entry) override;
    void Clear() override;
    void DeleteObjects() override;

private:
    // The song that owns the selection holds a share of the undo manager; a working list lives
    // within one of the song's own edits.
    zt::IUndoManager* m_undoManager;
};

namespace zt {

// A SimpleSelectList when simple is set, else a SelectList.
std::unique_ptr<ISelectList> CreateSelectList(bool simple, IContext* context, IUndoManager* undoManager);

}  // namespace zt
