#pragma once
// Counting what a load put in the song, for the report the user reads after it.

#include <memory>
#include <string>
#include <unordered_set>

#include "io/ifileloader.h"

class NoteList;

namespace zt {
class IPersistable;
}

namespace zt::io {

// The objects a load added in merge mode 2, where an object takes over a listed one of its kind
// at its tick. A second tempo or signature at one tick only changes the one the load put there:
// the song holds one, counted once. One that takes over an object the song held before the load
// (the new song's own tempo and time signature at tick 0) is the load's, and counts.
class PlacedObjects {
public:
    // Adds the object to the list in merge mode 2; true when the object now in the list is
    // one the load has not placed before.
    bool AddFirst(NoteList& list, const std::shared_ptr<IPersistable>& object);
    // A new load begins.
    void Clear() { m_placed.clear(); }

private:
    std::unordered_set<const IPersistable*> m_placed;
};

// What a load left out or mended, in words for the user, one entry per kind and reason in the
// order of the string table: "23 notes left out: out of range; 6 beams left out: a note
// missing". Empty when nothing was.
[[nodiscard]] std::string DescribeLosses(const LoadLosses& losses);

}  // namespace zt::io
