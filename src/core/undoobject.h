#pragma once
// One undo record, held by value in the undo and redo lists. Copies share the references.

#include <cstdint>
#include <memory>
#include <string>

#include "core/iundo.h"
#include "core/undokind.h"

namespace zt {
class IUndoable;
}

// A long operation lists a record for every object it adds, takes out or changes: the record
// is kept small, 40 bytes, so that a deque block holds twelve of them. Only a marker carries a
// text and only a change a saved copy, so the two share their place.
class UndoObject {
public:
    UndoObject() : m_savedCopy() {}
    // One maker for each kind, so that the kind is named and the references cannot swap.
    static UndoObject Marker(std::string description);
    static UndoObject Added(std::shared_ptr<zt::IUndoable> object);
    static UndoObject Removed(std::shared_ptr<zt::IUndoable> object, int rank);
    static UndoObject Changed(std::shared_ptr<zt::IUndoable> object, SavedCopy before, int rank);
    UndoObject(const UndoObject& other);
    UndoObject(UndoObject&& other) noexcept;
    UndoObject& operator=(const UndoObject& other);
    UndoObject& operator=(UndoObject&& other) noexcept;
    ~UndoObject();

    // Drops the saved copy, and the object too for a Removed record; kind and text stay.
    void Release();
    // What a walk over the undo list does with each record: nothing.
    void Visit() const;

    UndoKind GetKind() const { return m_kind; }
    // Empty for a marker.
    const std::shared_ptr<zt::IUndoable>& GetSavedCopy() const;
    const std::shared_ptr<zt::IUndoable>& GetObject() const { return m_object; }
    // Empty for any record but a marker.
    const std::string& GetDescription() const;
    // Where a Removed or Changed object stood among the entries of its list that share its key
    // when the record was made, so that undo and redo put it back there; -1 for none.
    int GetRank() const { return m_rank; }
    void SetRank(int rank) { m_rank = rank; }

private:
    UndoObject(UndoKind kind, std::shared_ptr<zt::IUndoable> savedCopy, std::shared_ptr<zt::IUndoable> object,
               std::string description);

    bool HoldsText() const { return m_kind == UndoKind::Marker; }
    // Makes the shared place hold a copy of (or what is moved out of) the other's.
    void TakeShared(const UndoObject& other);
    void TakeShared(UndoObject&& other);
    void DropShared();

    UndoKind m_kind = UndoKind::None;
    std::int32_t m_rank = -1;
    std::shared_ptr<zt::IUndoable> m_object;
    union {
        std::shared_ptr<zt::IUndoable> m_savedCopy;
        // Only markers carry a text: a long operation's many records hold none.
        std::shared_ptr<const std::string> m_description;
    };
};
