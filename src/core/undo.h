#pragma once
// The undo store of the whole program. The back of each list is its newest record.

#include <deque>
#include <memory>
#include <string>
#include <thread>

#include "core/iprogresswindow.h"
#include "core/iundo.h"
#include "core/undoobject.h"

namespace zt {
class IContext;
class IUndoManager;
}  // namespace zt

class Undo : public IUndo {
public:
    static constexpr int kDefaultLimit = 50000;
    static constexpr const char* kTrimmingText = "Trimming undo list...";

    Undo(zt::IContext* context, zt::IUndoManager* manager);
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;
    ~Undo() override;

    void Add(std::shared_ptr<zt::IUndoable> object, std::shared_ptr<zt::IUndoable> savedCopy,
             const std::string& description) override;
    void WalkUndoList() const override;
    void Clear() override;
    std::string UndoLast() override;
    std::string RedoLast() override;
    std::string GetUndoDescription() const override;
    std::string GetRedoDescription() const override;
    std::string GetUndoStepDescription() const override;
    std::string GetRedoStepDescription() const override;
    void NextOperation() override;
    void ClearUndoList() override;
    void ClearUndoList2() override;
    void ClearRedoList() override;
    int GetUndoCount() const override;
    int GetRedoCount() const override;
    bool IsUndoEmpty() const override;
    bool IsRedoEmpty() const override;
    void SetLimit(int limit) override;
    int GetLimit() const override;
    UndoPosition GetPosition() const override;
    void RevertTo(UndoPosition position) override;

    const std::deque<UndoObject>& GetUndoList() const { return m_undoList; }
    const std::deque<UndoObject>& GetRedoList() const { return m_redoList; }
    int GetMarkerCount() const { return m_markerCount; }

    // The window shown while trimming when the context's preference "Preferences.ShowUndoTrim"
    // is on: the "Processing..." dialog unless another maker is set; an empty maker, or one
    // that makes nothing, lets trimming run silently.
    void SetProgressWindowMaker(zt::ProgressWindowMaker maker);
    const zt::ProgressWindowMaker& GetProgressWindowMaker() const { return m_makeProgressWindow; }
    // The context is going while songs may still hold the store; its preferences then no longer apply.
    void ForgetContext() { m_context = nullptr; }

private:
    enum class Direction { Undo, Redo };

    std::string Step(std::deque<UndoObject>& from, std::deque<UndoObject>& to, Direction direction);
    void MoveMarker(const UndoObject& marker, std::deque<UndoObject>& to, Direction direction);
    void TrimIfTooLong();
    // Puts the record's object back as the record found it; the reverse record goes to the
    // list when one is given.
    static void Revert(const UndoObject& record, std::deque<UndoObject>* to);
    void DropOldest();
    bool ShowTrimming() const;

    zt::IContext* m_context;
    zt::IUndoManager* m_manager;
    std::deque<UndoObject> m_undoList;
    std::deque<UndoObject> m_redoList;
    int m_limit = kDefaultLimit;
    int m_markerCount = 0;
    // Records dropped from the front of the undo list, by trimming or clearing.
    UndoPosition m_dropped = 0;
    Direction m_direction = Direction::Undo;
    zt::ProgressWindowMaker m_makeProgressWindow;
    bool m_trimming = false;
    // The list's length after a trimming that the open operation cut short; it is not tried
    // again before the list has grown by the limit.
    std::size_t m_lengthAfterTrim = 0;
    // The interface thread, which makes the store with the context: only there can a window
    // be shown and its messages pumped.
    std::thread::id m_windowThread = std::this_thread::get_id();
};
