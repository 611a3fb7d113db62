#pragma once
// One polyphonic after-touch point of a note: a pressure at a tick offset from the note's
// start. Held by value in the note's list; it sits in no song list.

#include "core/ipersistable.h"
#include "song/objectkinds.h"

class AfterTouch : public zt::IPersistable {
public:
    static constexpr int kKind = zt::kAfterTouchKind;
    static constexpr int ObjectType = zt::AfterTouchObjectType;

    AfterTouch() = default;
    AfterTouch(int offset, int value) : m_offset(offset), m_value(value) {}

    int GetListType() const override { return 0; }
    int GetKind() const override { return kKind; }
    int GetObjectType() const override { return ObjectType; }
    std::string GetClassName() const override { return "aftertouch"; }
    zt::SortKey GetSortKey() const override { return static_cast<zt::SortKey>(m_id); }
    // Points are told apart by id alone, whatever their offset and value.
    bool IsSameObject(const zt::IPersistable& other) const override { return other.GetId() == m_id; }
    int GetId() const override { return m_id; }
    void SetId(int id) override { m_id = id; }
    int GetUndoOperation() const override { return m_undoOperation; }
    void NotifyRemoved() override {}
    void Dump(std::ostream&) const override {}
    bool IsInUndoOperation(int operation) const override { return operation == m_undoOperation; }

    int GetOffset() const { return m_offset; }
    int GetValue() const { return m_value; }

private:
    // A fresh point has no id and no snapshot, like a notation object before it is listed.
    int m_id = 0;
    int m_undoOperation = -1;
    int m_offset = 0;
    int m_value = 0;
};
