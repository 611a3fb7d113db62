#pragma once
// Identity, list membership, sort key, stored type and dump of a song object.

#include <iosfwd>
#include <string>

#include "core/sortkey.h"

namespace zt {

class IPersistable {
public:
    virtual ~IPersistable() = default;

    virtual int GetListType() const = 0;
    virtual int GetKind() const = 0;
    virtual int GetObjectType() const = 0;
    virtual std::string GetClassName() const = 0;
    virtual SortKey GetSortKey() const = 0;
    // Same id: a snapshot counts as the object it was taken from.
    virtual bool IsSameObject(const IPersistable& other) const = 0;
    virtual int GetId() const = 0;
    virtual void SetId(int id) = 0;
    virtual int GetUndoOperation() const = 0;
    virtual void NotifyRemoved() = 0;
    virtual void Dump(std::ostream& out) const = 0;
    virtual bool IsInUndoOperation(int operation) const = 0;
};

}  // namespace zt
