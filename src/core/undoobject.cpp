/*
 * Builds, copies and destroys undo records whose description and saved copy occupy one union
 * place. The kind alone tells which shared pointer lives there, so constructors set it before
 * filling the place, and assignment empties the place under the old kind before taking the new
 * one. A marker's text is immutable and shared, so copying a record copies only references.
 */
#include "core/undoobject.h"

#include <new>
#include <utility>

#include "core/iundoable.h"

// With 64-bit pointers, two 4-byte fields and two 16-byte shared pointers make 40 bytes; 512 / 40
// gives 12 records, while 48 bytes would leave 10.
static_assert(sizeof(UndoObject) <= 40, "a deque block of 512 bytes holds twelve records");

namespace {

// GetSavedCopy returns a reference, so a marker needs a lasting empty pointer to refer to, not a
// temporary.
const std::shared_ptr<zt::IUndoable> kNoCopy;

}  // namespace

UndoObject::UndoObject(UndoKind kind, std::shared_ptr<zt::IUndoable> savedCopy, std::shared_ptr<zt::IUndoable> object,
                       std::string description)
    : m_kind(kind), m_object(std::move(object)) {
    if (HoldsText()) {
        // Union members are not constructed by themselves: placement new starts the life of the
        // chosen one, where an assignment would treat raw bytes as an old pointer.
        new (&m_description)
            std::shared_ptr<const std::string>(description.empty() ? nullptr
                                                                   : std::make_shared<const std::string>(std::move(description)));
    } else {
        new (&m_savedCopy) std::shared_ptr<zt::IUndoable>(std::move(savedCopy));
    }
}

UndoObject UndoObject::Marker(std::string description) {
    return {UndoKind::Marker, nullptr, nullptr, std::move(description)};
}

UndoObject UndoObject::Added(std::shared_ptr<zt::IUndoable> object) {
    return {UndoKind::Added, nullptr, std::move(object), ""};
}

UndoObject UndoObject::Removed(std::shared_ptr<zt::IUndoable> object, int rank) {
    UndoObject record(UndoKind::Removed, nullptr, std::move(object), "");
    record.SetRank(rank);
    return record;
}

UndoObject UndoObject::Changed(std::shared_ptr<zt::IUndoable> object, SavedCopy before, int rank) {
    UndoObject record(UndoKind::Changed, std::move(before.copy), std::move(object), "");
    record.SetRank(rank);
    return record;
}

UndoObject::UndoObject(const UndoObject& other)
    : m_kind(other.m_kind), m_rank(other.m_rank), m_object(other.m_object) {
    TakeShared(other);
}

UndoObject::UndoObject(UndoObject&& other) noexcept
    : m_kind(other.m_kind), m_rank(other.m_rank), m_object(std::move(other.m_object)) {
    // The source keeps its kind and an empty but live pointer in the place, so its destructor
    // still works.
    TakeShared(std::move(other));
}

UndoObject& UndoObject::operator=(const UndoObject& other) {
    if (this == &other) return *this;
    // Must come before the kind changes: DropShared reads m_kind to pick the destructor, and a
    // marker turned Changed would get the wrong one.
    DropShared();
    m_kind = other.m_kind;
    m_rank = other.m_rank;
    m_object = other.m_object;
    TakeShared(other);
    return *this;
}

UndoObject& UndoObject::operator=(UndoObject&& other) noexcept {
    if (this == &other) return *this;
    DropShared();
    m_kind = other.m_kind;
    m_rank = other.m_rank;
    m_object = std::move(other.m_object);
    TakeShared(std::move(other));
    return *this;
}

UndoObject::~UndoObject() {
    DropShared();
}

void UndoObject::TakeShared(const UndoObject& other) {
    if (HoldsText()) {
        new (&m_description) std::shared_ptr<const std::string>(other.m_description);
    } else {
        new (&m_savedCopy) std::shared_ptr<zt::IUndoable>(other.m_savedCopy);
    }
}

void UndoObject::TakeShared(UndoObject&& other) {
    if (HoldsText()) {
        new (&m_description) std::shared_ptr<const std::string>(std::move(other.m_description));
    } else {
        new (&m_savedCopy) std::shared_ptr<zt::IUndoable>(std::move(other.m_savedCopy));
    }
}

void UndoObject::DropShared() {
    if (HoldsText()) {
        m_description.~shared_ptr();
    } else {
        m_savedCopy.~shared_ptr();
    }
}

const std::shared_ptr<zt::IUndoable>& UndoObject::GetSavedCopy() const {
    return HoldsText() ? kNoCopy : m_savedCopy;
}

const std::string& UndoObject::GetDescription() const {
    static const std::string none;
    return HoldsText() && m_description ? *m_description : none;
}

void UndoObject::Release() {
    // Resets rather than destroys, so the place stays alive for the destructor or a later
    // assignment.
    if (!HoldsText()) m_savedCopy.reset();
    if (m_kind == UndoKind::Removed) {
        m_object.reset();
    }
}

void UndoObject::Visit() const {}
