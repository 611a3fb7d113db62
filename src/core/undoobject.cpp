#include "core/undoobject.h"

#include <utility>

#include "core/iundoable.h"

UndoObject::UndoObject(UndoKind kind, std::shared_ptr<zt::IUndoable> savedCopy, std::shared_ptr<zt::IUndoable> object,
                       std::string description)
    : m_kind(kind),
      m_savedCopy(std::move(savedCopy)),
      m_object(std::move(object)),
      m_description(description.empty() ? nullptr : std::make_shared<const std::string>(std::move(description))) {}

const std::string& UndoObject::GetDescription() const {
    static const std::string none;
    return m_description ? *m_description : none;
}

void UndoObject::Release() {
    m_savedCopy.reset();
    if (m_kind == UndoKind::Removed) {
        m_object.reset();
    }
}

void UndoObject::Visit() const {}
