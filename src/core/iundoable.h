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
};

}  // namespace zt
