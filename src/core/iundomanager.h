#pragma once
// The undo state: recording on or off, the current operation number, a busy flag and the
// number of operations made since the song was last saved, loaded or made.

#include <memory>

class IUndo;

namespace zt {

// Shared like the notifier: the context and every song made with it hold it.
class IUndoManager : public std::enable_shared_from_this<IUndoManager> {
public:
    virtual ~IUndoManager() = default;

    virtual void BeginGroup() = 0;
    // Answers the new depth. Below 0 the song stands before the state last saved, which
    // differs from the file as much as one after it.
    virtual int EndGroup() = 0;
    virtual void ResetGroup() = 0;
    // Whether the song differs from what was last saved, loaded or made: the caption's
    // " - edited - " and the question on closing both read this.
    virtual bool IsInGroup() const = 0;
    // The song changed in a way that undo and redo cannot bring back to the saved state (a new
    // operation after undoing past it, or a change kept outside the history): it counts as
    // changed until the next ResetGroup.
    virtual void LoseSavedState() = 0;
    // How many operations are open; a failed command puts back the depth it began with.
    virtual int GetGroupDepth() const = 0;
    virtual void SetGroupDepth(int depth) = 0;
    // Calls nest: recording is on while the count is above 0.
    virtual void Enable(bool on) = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsBusy() const = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual void SetOperationNumber(int number) = 0;
    virtual int GetOperationNumber() const = 0;
    virtual void NextOperationNumber() = 0;
    virtual IUndo& GetUndo() = 0;
    virtual const IUndo& GetUndo() const = 0;
};

}  // namespace zt
