/*
 * Slides a two-point window along the song list: m_current is the object in force, m_next the one
 * after it, and a tick belongs to m_current while it lies in [m_current.tick, m_next.tick). Rising
 * questions move the window on from m_position, while one before m_current goes back through
 * Restart. The first question also calls Restart, since a base constructor cannot run the derived
 * class's Rewind.
 */
#include "notation/basefinder.h"

#include <limits>
#include <sstream>

#include <boost/log/trivial.hpp>

#include "core/logsource.h"
#include "platform/dialogs/messagebox.h"
#include "song/musicobjectimpl.h"

namespace {

constexpr std::int32_t kEndTick = std::numeric_limits<std::int32_t>::max();

int TickOf(const std::shared_ptr<zt::IPersistable>& entry) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
    return object ? object->GetTick() : 0;
}

}  // namespace

BaseFinder::BaseFinder(zt::IContext* context, int objectType, const NoteList* list)
    : m_context(context), m_objectType(objectType), m_list(list), m_position(list->begin()) {}

BaseFinder::~BaseFinder() = default;

bool BaseFinder::Takes(const zt::IPersistable& entry) const {
    return entry.GetObjectType() == m_objectType;
}

// Leaves m_current as the last object at tick 0 and m_next as the first one elsewhere: entries at
// 0, 0 and 480 give the second one and 480. Without a later entry, m_next.tick becomes kEndTick.
void BaseFinder::Restart() {
    Rewind();
    m_current = {};
    m_next = m_current;
    while (m_position != m_list->end() && m_next.tick == 0) {
        const auto& entry = (m_position++)->second;
        if (!entry || !Takes(*entry)) continue;
        m_current = m_next;
        m_next = {TickOf(entry), entry};
    }
    if (m_position == m_list->end() && m_next.tick == 0) {
        m_current = m_next;
        m_next.tick = kEndTick;
    }
    m_started = true;
}

std::shared_ptr<zt::IPersistable> BaseFinder::GetMusicObjectAt(int tick) {
    if (!m_started) Restart();
    if (tick < m_current.tick) Restart();
    while (tick >= m_next.tick) {
        // The list is used up, so the last object stays in force up to kEndTick.
        if (m_position == m_list->end()) {
            m_current = m_next;
            m_next.tick = kEndTick;
            break;
        }
        const auto& entry = (m_position++)->second;
        if (!entry || !Takes(*entry)) continue;
        m_current = m_next;
        m_next = {TickOf(entry), entry};
    }
    if (m_current.tick <= tick && tick < m_next.tick) return m_current.object;
    std::ostringstream text;
    text << "beat " << tick << " out of range (" << m_current.tick << " ... " << m_next.tick << ")";
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztiters", 313) << " GetMusicObjectAt " << text.str();
    MessageBox(nullptr, text.str(), "Find keysignature for beat", MB_OK | MB_ICONWARNING);
    return nullptr;
}
