#pragma once
// What the selection lists and the undo store ask of a selectable object.

namespace zt {

struct SelectionValues;

class ISelectable {
public:
    virtual ~ISelectable() = default;

    virtual bool IsSelected() const = 0;
    // Both answer whether the mark changed.
    virtual bool MarkSelected() = 0;
    virtual bool MarkDeselected() = 0;
    // Sets the mark as those do but without the object's own change notice: for the
    // selection's changes of many objects at once, which it shows on the page in one go.
    virtual bool StoreSelected(bool selected) = 0;
    virtual int GetObjectType() const = 0;
    virtual int GetKind() const = 0;
    virtual bool IsInSongList() const = 0;
    // Mode 0 is the plain move; 2 merges on the way in and is the undoable detach on the way out.
    virtual void AddToSongList(int mode) = 0;
    virtual void RemoveFromSongList(int mode) = 0;
    virtual void SetFlagBits() = 0;
    virtual void AddToSelectionSummary(SelectionValues& summary) const = 0;
};

}  // namespace zt
