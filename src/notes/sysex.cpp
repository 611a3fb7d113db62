/*
 * Creates system-exclusive events, writes them as text lines and strips a leading status byte from
 * their data.
 */
#include "notes/sysex.h"

#include "core/enumnames.h"

// Sets decimal first, since the stream may still be in another base. The cast writes each byte as
// a character, not a number.
void SysEx::Dump(std::ostream& out) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    out << "\t" << kDumpKeyword << "\t";
    for (const auto byte : m_data) out << static_cast<char>(byte);
    out << "\n";
}

std::shared_ptr<SysEx> CreateSysEx(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data) {
    return SysEx::Create(services, track, stave, tick, channel, status, data);
}

std::shared_ptr<SysEx> CreatePaletteSysEx(const zt::ModelServices& services) {
    return SysEx::CreatePalette(services);
}

// Drops one leading 0xF0 at most: F0 7E F7 gives 7E F7. Emptiness is tested before front() is
// read.
EventImpl::Data SysExBody(const EventImpl::Data& data) {
    if (data.empty() || data.front() != 0xF0) return data;
    return EventImpl::Data(data.begin() + 1, data.end());
}
