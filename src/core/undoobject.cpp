#include "core/undoobject.h"

#include <utility>

#include "core/iundoable.h"

UndoObject::UndoObject(UndoKind kind, std::shared_ptr<zt::IUndoable> savedCopy, std::shared_ptr<zt::IUndoable> object,
                       std::string description)
    : m_kind(kind),
      m_savedCopy(std::move(savedCopy)),
      m_object(std::move(object)),
      m_description(std::move(description)) {}

void UndoObject::Release() {
    m_savedCopy.reset();
    if (m_kind == UndoKind::Removed) {
        m_object.reset();
    }
}

void UndoObject::Visit() const {}
