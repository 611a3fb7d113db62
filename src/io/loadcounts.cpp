#include "io/loadcounts.h"

#include "song/notelist.h"

namespace zt::io {

bool PlacedObjects::AddFirst(NoteList& list, const std::shared_ptr<IPersistable>& object) {
    const auto listed = list.Add(object, 2);
    return listed && m_placed.insert(listed.get()).second;
}

}  // namespace zt::io
