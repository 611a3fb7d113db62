#pragma once
// While a song file is read, each tie, slur, tuplet and beam waits here under its file id
// until the notes that name it arrive.

#include <cstdint>
#include <memory>
#include <vector>

class MusicObjectImpl;

namespace zt::io {

struct CConnectObject {
    std::uint32_t fileId = 0;
    std::shared_ptr<MusicObjectImpl> object;
    bool secondEndAttached = false;
    bool firstEndAttached = false;
};

using PendingLinks = std::vector<std::shared_ptr<CConnectObject>>;

std::shared_ptr<CConnectObject> MakeConnectObject(std::uint32_t fileId, std::shared_ptr<MusicObjectImpl> object);
// The first entry of the file id, or the end of the table.
PendingLinks::iterator FindConnectObject(PendingLinks& table, std::uint32_t fileId);

}  // namespace zt::io
