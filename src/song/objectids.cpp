#include "song/objectids.h"

#include <atomic>

namespace zt {

namespace {
// Atomic because the automatic layout adds notes from its worker thread.
std::atomic<int> g_lastObjectId{0};
}  // namespace

int NextObjectId() {
    return ++g_lastObjectId;
}

int CurrentObjectId() {
    return g_lastObjectId.load();
}

}  // namespace zt
