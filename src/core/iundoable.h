#pragma once
// What the undo store asks of an object: snapshots, restoring, and moving it in and out
// of its song list.

#include <iosfwd>
#include <memory>

#include "core/sortkey.h"

namespace zt {

class IPersistable;

class IUndoable {
public:
    virtual ~IUndoable() = default;

    virtual std::shared_ptr<IUndoable> CreateUndoCopy() const = 0;
    virtual int GetKind() const = 0;
    virtual SortKey GetSortKey() const = 0;
    virtual bool IsSameObject(const IPersistable& other) const = 0;
    virtual int GetId() const = 0;
    virtual void SetId(int id) = 0;
    virtual int GetUndoOperation() const = 0;
    virtual void NotifyRemoved() = 0;
    virtual bool MarkDeselected() = 0;
    virtual void RestoreUndoData(const IUndoable& snapshot) = 0;
    virtual void Dump(std::ostream& out) const = 0;
    virtual bool IsInUndoOperation(int operation) const = 0;
    virtual bool IsInSongList() const = 0;
    virtual void RestoreBaseUndoData(const IPersistable& snapshot) = 0;
    virtual void AddToSongList(int mode) = 0;
    virtual void RemoveFromSongList(int mode) = 0;
    // The object's place among the entries of its list that share its key (0 the first), -1
    // when it is in no ordered list. Undo keeps it, so that objects of one key come back in
    // the order they stood in, which the saved file and the drawing follow.
    virtual int GetRankInSongList() const { return -1; }
    // Moves the listed object to that place among the entries that share its key.
    virtual void MoveToRankInSongList(int /*rank*/) {}
};

}  // namespace zt
