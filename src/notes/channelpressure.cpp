#include "notes/channelpressure.h"

std::shared_ptr<zt::IUndoable> ChannelPressure::CreateUndoCopy() const { return std::make_shared<ChannelPressure>(*this); }

void ChannelPressure::Dump(std::ostream& out) const { DumpChannelMessage(out, "chanpress"); }

std::shared_ptr<EventImpl> ChannelPressure::CloneEvent(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                      int tick) const {
    const auto song = LockEventSong("channelpressure", 97);
    if (!song) return nullptr;
    return CreateChannelPressure(Services(), track, stave, tick, m_channel, m_status, m_data);
}

std::shared_ptr<ChannelPressure> CreateChannelPressure(const zt::ModelServices& services,
                                                       const std::shared_ptr<Track>& track,
                                                       const std::shared_ptr<Stave>& stave, int tick, int channel,
                                                       int status, const EventImpl::Data& data) {
    return std::make_shared<ChannelPressure>(services, track, stave, tick, static_cast<std::uint8_t>(channel),
                                             static_cast<std::uint8_t>(status), data, ChannelPressure::ObjectType);
}

std::shared_ptr<ChannelPressure> CreatePaletteChannelPressure(const zt::ModelServices& services) {
    return std::make_shared<ChannelPressure>(services, ChannelPressure::ObjectType, ChannelPressure::PaletteStatus);
}
