#pragma once
// One undo record, held by value in the undo and redo lists. Copies share the references.

#include <cstdint>
#include <memory>
#include <string>

#include "core/undokind.h"

namespace zt {
class IUndoable;
}

class UndoObject {
public:
    UndoObject() = default;
    UndoObject(UndoKind kind, std::shared_ptr<zt::IUndoable> savedCopy, std::shared_ptr<zt::IUndoable> object,
               std::string description);
    UndoObject(const UndoObject&) = default;
    UndoObject(UndoObject&&) = default;
    UndoObject& operator=(const UndoObject&) = default;
    UndoObject& operator=(UndoObject&&) = default;

    // Drops the saved copy, and the object too for a Removed record; kind and text stay.
    virtual void Release();
    virtual ~UndoObject() = default;
    // What a walk over the undo list does with each record: nothing.
    virtual void Visit() const;

    UndoKind GetKind() const { return m_kind; }
    const std::shared_ptr<zt::IUndoable>& GetSavedCopy() const { return m_savedCopy; }
    const std::shared_ptr<zt::IUndoable>& GetObject() const { return m_object; }
    const std::string& GetDescription() const;

private:
    UndoKind m_kind = UndoKind::None;
    std::shared_ptr<zt::IUndoable> m_savedCopy;
    std::shared_ptr<zt::IUndoable> m_object;
    // Only markers carry a text: a long operation's many records hold none.
    std::shared_ptr<const std::string> m_description;
};
