/*
 * Orders pending note ends and writes them to a song dump. Both orderings rank by time first and
 * then by stave step; the dump copies the record's fields and, when a context leads to a song,
 * adds the key that holds at that time on the record's stave.
 */
#include "notes/baseendnote.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/isong.h"
#include "notes/endnotedump.h"
#include "song/keysiglist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"

namespace {

// The stave is found by its number, not its place in the list; a missing list or an unknown number
// gives a default key.
KeyRecord KeyInForce(const ISong& song, int time, int staveIndex) {
    const auto* staves = song.GetStaveList();
    const auto* keySigs = song.GetKeySigList();
    if (!staves || !keySigs) return {};
    const auto& all = staves->GetStaves();
    const auto stave = std::find_if(all.begin(), all.end(),
                                    [staveIndex](const auto& each) { return each && each->GetNumber() == staveIndex; });
    if (stave == all.end()) return {};
    return keySigs->GetKeyAt(time, *stave);
}

}  // namespace

zt::SortKey BaseEndNote::GetSortKey() const {
    // Time 480 and key 35 give 96135. The time is widened before multiplying, as a 32-bit product
    // would overflow past about 10.7 million ticks.
    return static_cast<zt::SortKey>(m_fields.key + static_cast<std::int64_t>(m_fields.time) * 200 + 100);
}

bool BaseEndNote::IsBefore(const BaseEndNote& other) const {
    if (m_fields.time != other.m_fields.time) return m_fields.time < other.m_fields.time;
    return m_fields.key < other.m_fields.key;
}

void BaseEndNote::Dump(std::ostream& out) const {
    EndNoteDumpFields dump;
    dump.hasContext = m_fields.context != nullptr;
    dump.tick = m_fields.time;
    dump.channel = m_fields.channel;
    if (m_fields.track) dump.trackChannel = m_fields.track->GetChannel();
    // The key is unsigned, so a step below zero has wrapped: 65535 reads back as -1.
    dump.tone = static_cast<std::int16_t>(m_fields.key);
    dump.sharpOrFlat = m_fields.sharpOrFlat;
    dump.velocity = m_fields.velocity;
    if (m_fields.context) {
        if (auto song = m_fields.context->GetSong())
            dump.keyInForce = KeyInForce(*song, m_fields.time, m_fields.staveIndex);
    }
    WriteEndNoteDump(out, dump);
}
