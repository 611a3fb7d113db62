/*
 * Supports a load's report: it tells newly placed objects from ones merely changed, and turns the
 * tally of losses into one line of string-table texts.
 */
#include "io/loadcounts.h"

#include <cstdio>
#include <vector>

#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "song/notelist.h"

namespace zt::io {

bool PlacedObjects::AddFirst(NoteList& list, const std::shared_ptr<IPersistable>& object) {
    const auto listed = list.Add(object, 2);
    // Tests the object the list returns, not the one passed in: a second tempo at a tick yields
    // the pointer already placed, so insert reports false.
    return listed && m_placed.insert(listed.get()).second;
}

namespace {

// The kind's text is "singular|plural".
std::string KindText(int id, int count) {
    const std::string both = LoadResString(id);
    const auto bar = both.find('|');
    if (bar == std::string::npos) return both;
    return count == 1 ? both.substr(0, bar) : both.substr(bar + 1);
}

}  // namespace

std::string DescribeLosses(const LoadLosses& losses) {
    std::string text;
    for (const auto& [loss, count] : losses) {
        const std::string format = LoadResString(loss.mended ? ids::kMendedString : ids::kLeftOutString);
        const std::string kind = KindText(loss.kind, count);
        const std::string reason = LoadResString(loss.reason);
        // The 16 spare bytes cover the count, at most 11 characters, and the closing zero; the
        // format must take an int, then two strings.
        std::vector<char> buffer(format.size() + kind.size() + reason.size() + 16);
        std::snprintf(buffer.data(), buffer.size(), format.c_str(), count, kind.c_str(), reason.c_str());
        if (!text.empty()) text += "; ";
        text += buffer.data();
    }
    return text;
}

}  // namespace zt::io
