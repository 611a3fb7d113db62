#pragma once
// The undo state of the program; owns the undo store. One exists for the application's
// lifetime, made with the context.

#include <memory>

#include "core/iundomanager.h"

class Undo;

namespace zt {

class IContext;

class UndoManager : public IUndoManager {
public:
    explicit UndoManager(IContext* context);
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;
    ~UndoManager() override;

    void BeginGroup() override;
    int EndGroup() override;
    void ResetGroup() override;
    bool IsInGroup() const override;
    void LoseSavedState() override { m_savedStateLost = true; }
    int GetGroupDepth() const override { return m_groupDepth; }
    void SetGroupDepth(int depth) override { m_groupDepth = depth; }
    void Enable(bool on) override;
    bool IsEnabled() const override;
    bool IsBusy() const override;
    void SetBusy(bool busy) override;
    void SetOperationNumber(int number) override;
    int GetOperationNumber() const override;
    void NextOperationNumber() override;
    IUndo& GetUndo() override;
    const IUndo& GetUndo() const override;

    // The store with its own operations (records, progress window).
    Undo& GetStore();
    // Called by the context that made the manager as it goes; songs may keep the manager longer.
    void ForgetContext();

private:
    int m_groupDepth = 0;
    bool m_savedStateLost = false;
    int m_enableCount = 1;
    bool m_busy = false;
    int m_operationNumber = 0;
    std::unique_ptr<Undo> m_undo;
};

}  // namespace zt
