#pragma once
// The undo store: an undo and a redo list of records, the step that undoes or redoes one
// operation, and the trimming of an over-long undo list.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace zt {
class IUndoable;
}

// An object's state before a change: a type of its own, so that it cannot change places with
// the object it was taken from in a call.
struct SavedCopy {
    std::shared_ptr<zt::IUndoable> copy;
};

// A place in the undo list. It stays put while the list's oldest records are trimmed or
// cleared, so that it still names the same record afterwards.
using UndoPosition = std::int64_t;

class IUndo {
public:
    virtual ~IUndo() = default;

    // Records nothing while recording is off. The kind follows from which references are
    // given: both Changed, object only Added, saved copy only Removed (the reference becomes
    // the record's object), neither a Marker that keeps the description. Callers name the
    // kind through the four below.
    virtual void Add(std::shared_ptr<zt::IUndoable> object, std::shared_ptr<zt::IUndoable> savedCopy,
                     const std::string& description) = 0;
    void AddMarker(const std::string& description) { Add(nullptr, nullptr, description); }
    void AddAdded(std::shared_ptr<zt::IUndoable> object) { Add(std::move(object), nullptr, ""); }
    void AddRemoved(std::shared_ptr<zt::IUndoable> object) { Add(nullptr, std::move(object), ""); }
    void AddChanged(std::shared_ptr<zt::IUndoable> object, SavedCopy before) {
        Add(std::move(object), std::move(before.copy), "");
    }
    virtual void WalkUndoList() const = 0;
    virtual void Clear() = 0;
    // Both answer the description of the marker that opened the operation, "" when the list
    // ran out first.
    virtual std::string UndoLast() = 0;
    virtual std::string RedoLast() = 0;
    // The description of the topmost marker of each list.
    virtual std::string GetUndoDescription() const = 0;
    virtual std::string GetRedoDescription() const = 0;
    // The description of the operation that the next step takes back: the step passes over
    // operations on top that recorded nothing, so their markers do not name it. "" when the
    // list holds no record that a step would change.
    virtual std::string GetUndoStepDescription() const = 0;
    virtual std::string GetRedoStepDescription() const = 0;
    virtual void NextOperation() = 0;
    virtual void ClearUndoList() = 0;
    virtual void ClearUndoList2() = 0;
    virtual void ClearRedoList() = 0;
    virtual int GetUndoCount() const = 0;
    virtual int GetRedoCount() const = 0;
    virtual bool IsUndoEmpty() const = 0;
    virtual bool IsRedoEmpty() const = 0;
    // Records of every kind; -1 means no limit.
    virtual void SetLimit(int limit) = 0;
    virtual int GetLimit() const = 0;
    // Where the undo list ends now.
    virtual UndoPosition GetPosition() const = 0;
    // Reverts, newest first, every record added after the position and drops it, also inside
    // an operation that is still open; the redo list stays as it is.
    virtual void RevertTo(UndoPosition position) = 0;
};
