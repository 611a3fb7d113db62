#include "notes/sysex.h"

#include "core/enumnames.h"

std::shared_ptr<zt::IUndoable> SysEx::CreateUndoCopy() const { return std::make_shared<SysEx>(*this); }

void SysEx::Dump(std::ostream& out) const {
    out << std::dec;
    WriteIntWidth6(out, GetTick());
    out << "\t" << "sysex\t";
    for (const auto byte : m_data) out << static_cast<char>(byte);
    out << "\n";
}

std::shared_ptr<EventImpl> SysEx::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("sysex", 113);
    if (!song) return nullptr;
    return CreateSysEx(Services(), track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<SysEx> CreateSysEx(const zt::ModelServices& services, const std::shared_ptr<Track>& track,
                                   const std::shared_ptr<Stave>& stave, int tick, int channel, int status,
                                   const EventImpl::Data& data) {
    return std::make_shared<SysEx>(services, track, stave, tick, static_cast<std::uint8_t>(channel),
                                   static_cast<std::uint8_t>(status), data, SysEx::ObjectType);
}

std::shared_ptr<SysEx> CreatePaletteSysEx(const zt::ModelServices& services) {
    return std::make_shared<SysEx>(services, SysEx::ObjectType, SysEx::PaletteStatus);
}
