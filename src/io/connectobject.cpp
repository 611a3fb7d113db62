#include "io/connectobject.h"

#include <algorithm>

namespace zt::io {

std::shared_ptr<CConnectObject> MakeConnectObject(std::uint32_t fileId, std::shared_ptr<MusicObjectImpl> object) {
    auto entry = std::make_shared<CConnectObject>();
    entry->fileId = fileId;
    entry->object = std::move(object);
    return entry;
}

PendingLinks::iterator FindConnectObject(PendingLinks& table, std::uint32_t fileId) {
    return std::find_if(table.begin(), table.end(), [fileId](const auto& entry) { return entry->fileId == fileId; });
}

}  // namespace zt::io
