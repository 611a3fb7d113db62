/*
 * Answers queries about the paths of one drop; copies of the object share one list, so finishing
 * the drop through one copy empties it for the others too.
 */
#include "platform/kit/dropinfo.h"

#include <algorithm>
#include <cstring>

namespace owl {

TDropInfo::TDropInfo(std::vector<std::string> files)
    : m_files(std::make_shared<std::vector<std::string>>(std::move(files))) {}

UINT TDropInfo::DragQueryFileCount() const {
    return static_cast<UINT>(m_files->size());
}

UINT TDropInfo::DragQueryFileNameLen(UINT index) const {
    return index < m_files->size() ? static_cast<UINT>((*m_files)[index].size()) : 0;
}

UINT TDropInfo::DragQueryFile(UINT index, char* file, UINT maxChars) const {
    if (index >= m_files->size() || file == nullptr || maxChars == 0) return 0;
    const std::string& path = (*m_files)[index];
    // Zero maxChars has returned above, so the subtraction cannot wrap; with maxChars 5, "/tmp/a"
    // is cut to "/tmp".
    const std::size_t count = std::min<std::size_t>(path.size(), maxChars - 1);
    std::memcpy(file, path.data(), count);
    file[count] = '\0';
    return static_cast<UINT>(count);
}

void TDropInfo::DragFinish() {
    m_files->clear();
}

}  // namespace owl
