#pragma once
// The files of one drop on a window that accepts dropped files: their local paths, in the
// order the desktop gave them.

#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace owl {

class TDropInfo {
public:
    explicit TDropInfo(std::vector<std::string> files);

    UINT DragQueryFileCount() const;
    // The length of the index'th path (0 for an index past the end).
    UINT DragQueryFileNameLen(UINT index) const;
    // Copies the index'th path into file, cut to maxChars - 1 characters and ended with a
    // NUL; returns the characters copied (0 for an index past the end).
    UINT DragQueryFile(UINT index, char* file, UINT maxChars) const;
    // Ends the drop; the paths are gone afterwards.
    void DragFinish();

private:
    std::shared_ptr<std::vector<std::string>> m_files;
};

}  // namespace owl
